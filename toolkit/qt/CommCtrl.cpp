// The program module's strings for texts given by number.
#include "../CommCtrl.h"

#include "../Resources.h"

#include <algorithm>
#include <cstring>

struct HINSTANCE__ {};

HINSTANCE AfxGetResourceHandle()
{
    // The program has one module; its resources are the ones the layer was given.
    static HINSTANCE__ module;
    return &module;
}

int LoadString(HINSTANCE, UINT id, LPTSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    CString text;
    AfxLoadString(id, text);
    const int n = std::min(text.GetLength(), size - 1);
    std::memcpy(buffer, text.GetString(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}
