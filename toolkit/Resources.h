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

// How a control of a dialog that can be resized (WS_THICKFRAME) follows the dialog's size: the
// shares, in percent, of the growth of the dialog's width and height beyond its template's by
// which the control moves right and down and by which it grows wider and taller. A control
// without a row keeps its place and size, and a control that only moves keeps the size it has.
struct DialogLayoutItem {
    int id;
    int moveX, moveY, sizeX, sizeY;
};

// A dialog template. The font "MS Sans Serif" (or "MS Shell Dlg") stands for the desktop's
// dialog font: at 8 points it is the desktop's general font, at other sizes that font scaled by
// the same ratio; the dialog units follow from the font it stands for.
struct DialogTemplate {
    int id;
    const char* caption;
    DWORD style;
    DWORD exStyle;
    int cx, cy;
    const char* fontName;
    int fontPoints;
    std::span<const DialogItem> items;
    std::span<const DialogLayoutItem> layout = {};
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
