// Resources: dialog templates in dialog units, the string table, icons and the version block.
// The program describes them as data; the layer builds windows and images from them.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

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

// An icon in XPM form, one image per size.
struct IconResource {
    int id;
    const char* const* xpmLarge;
    const char* const* xpmSmall; // may be null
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
