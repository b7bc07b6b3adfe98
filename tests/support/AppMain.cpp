// Entry of the test programs that run the main dialog.
#include "Support.h"
#include "res/Resource.h"

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv, MinvaroResources());
}
