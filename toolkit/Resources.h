// Resources: dialog templates in dialog units, the string table, icons and the version block.
// The program describes them as data; the layer builds windows and images from them.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

#include <cstddef>
#include <span>

// Window classes of template items.
enum class ControlClass { Button, Static, Edit, ListBox, ListView, DateTimePicker };

struct DialogItem {
    int id;
    ControlClass cls;
    const char* text;
    DWORD style;
    int x, y, cx, cy;
    DWORD exStyle = 0;
    int iconId = 0; // for icon statics
};

struct DialogTemplate {
    int id;
    const char* caption;
    DWORD style;
    DWORD exStyle;
    int cx, cy;
    const char* fontName;
    int fontPoints;
    std::span<const DialogItem> items;
};

struct StringResource {
    int id;
    const char* text;
};

// The bytes of an image file built into the program (PNG).
struct ImageData {
    const unsigned char* bytes;
    std::size_t size;
};

// An icon, one image per size: in XPM form, or as image files of any sizes, from which the
// desktop takes the size it shows at its scale.
struct IconResource {
    int id;
    const char* const* xpmLarge;
    const char* const* xpmSmall;            // may be null
    std::span<const ImageData> images = {}; // where given, the XPMs are not used
};

struct VersionInfo {
    const char* fileVersion;
    const char* productVersion;
    const char* fileDescription;
    const char* internalName;
    const char* originalFilename;
    const char* productName;
};

struct CResourceSet {
    std::span<const DialogTemplate> dialogs;
    std::span<const StringResource> strings;
    std::span<const IconResource> icons;
    VersionInfo version;
};

const CResourceSet& AfxGetResources();
const DialogTemplate* AfxFindDialogTemplate(int id);

// Loads a string-table entry; false (and an empty text) if there is none.
BOOL AfxLoadString(UINT id, CString& text);
HICON AfxLoadIcon(UINT id);
