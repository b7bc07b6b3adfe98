#include "Seams.h"

AfxSeams& AfxGetSeams()
{
    static AfxSeams seams;
    return seams;
}
