/*
 * Decides at the start which folder holds the user's files and where the food database is read,
 * and builds the paths in it. DataChooseFolder settles on one folder, then makes it, tries it for
 * writing and copies the food database in, in that order. A step that fails fills in problem and
 * returns a result that still names both folders.
 */
#include "DataFolder.h"

#include "toolkit/core/Folders.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCatalogue = kDataCatalogueName;
constexpr const char* kLog = kDataLogName;
constexpr const char* kWeights = kDataWeightsName;
constexpr const char* kSettings = kDataSettingsName;
constexpr const char* kHelpPage = "Minvaro.html";

CString In(const CString& folder, const char* name)
{
    // An empty folder gives the bare name: a "/" in front would turn it into a file in the root.
    CString path = folder;
    if (!path.IsEmpty() && !path.Str().ends_with('/'))
        path += "/";
    return path + name;
}

CString Folder(const fs::path& dir)
{
    // The final "/" gives equal folders equal text, which DataFiles needs when it compares
    // catalogueDir with logDir.
    std::string s = dir.string();
    if (s.empty() || s.back() != '/')
        s += '/';
    return CString(s);
}

// Any entry counts, also a link whose target is missing: a user's data must never be passed by.
bool Holds(const fs::path& dir, const char* name)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(dir / name, ec));
}

// Follows links, unlike Holds: a link to a regular file passes, one without a target does not.
bool IsFile(const fs::path& file)
{
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Makes the folder and any missing folder above it, private to the user as the XDG rules ask:
// a diary is nobody else's business.
std::error_code MakeFolder(const fs::path& dir)
{
    // Collects upwards to the first entry that exists, then creates from the back of the list, as
    // a parent must be there before its child: minvaro, share and .local are collected, and made
    // as .local, share, minvaro.
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = dir; !p.empty() && p != p.root_path() && !fs::exists(fs::symlink_status(p, ec));
         p = p.parent_path())
        missing.push_back(p);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // False without an error means that the folder was there already, for instance made
        // meanwhile by another start; that is no failure.
        if (!fs::create_directory(*it, ec) && ec)
            return ec;
        fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    // The walk also stops at a file or a broken link with this name, so the result still has to be
    // checked.
    if (!fs::is_directory(dir, ec))
        return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    return {};
}

// Copies the shipped food database in under a passing name first, so that a start cut short
// never leaves half a database that would then be kept for good.
std::error_code CopyCatalogue(const fs::path& from, const fs::path& dir)
{
    // In the target folder itself, so that the rename stays within one file system and puts the
    // finished file in place in one step.
    const fs::path passing = dir / (std::string(".") + kCatalogue + ".copying");
    std::error_code ec;
    fs::copy_file(from, passing, fs::copy_options::overwrite_existing, ec);
    // The shipped file may be read-only and the copy can take over its mode, while the user must
    // be able to change the copy.
    if (!ec)
        fs::permissions(passing, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (!ec)
        fs::rename(passing, dir / kCatalogue, ec);
    if (ec) {
        // A separate code, so that the caller gets the error of the copying and not that of this
        // clean-up.
        std::error_code ignored;
        fs::remove(passing, ignored);
    }
    return ec;
}

constexpr const char* kNoSaving = "De dagen kunnen daar niet worden opgeslagen.";

CString Problem(const char* what, const fs::path& dir, const std::error_code& ec, const char* outcome = kNoSaving)
{
    CString text(what);
    text += ":\n\n";
    text += dir.string().c_str();
    if (ec) {
        text += "\n\n";
        text += ec.message().c_str();
    }
    text += "\n\n";
    text += outcome;
    return text;
}

} // namespace

CString DataLogPath(const CString& folder)
{
    return In(folder, kLog);
}

CString DataCataloguePath(const CString& folder)
{
    return In(folder, kCatalogue);
}

CString DataWeightPath(const CString& folder)
{
    return In(folder, kWeights);
}

CString DataSettingsPath(const CString& folder)
{
    return In(folder, kSettings);
}

CString DataMealsPath(const CString& folder)
{
    return In(folder, kDataMealsName);
}

std::vector<CString> DataFiles(const CDataFolder& folder)
{
    std::vector<CString> files{DataLogPath(folder.logDir), DataCataloguePath(folder.logDir),
                               DataWeightPath(folder.logDir), DataSettingsPath(folder.logDir),
                               DataMealsPath(folder.logDir)};
    // The list above already names a food database beside the log, even when the one in use is
    // read elsewhere; both paths then count.
    if (folder.catalogueDir != folder.logDir)
        files.push_back(DataCataloguePath(folder.catalogueDir));
    return files;
}

CDataFolder DataChooseFolder(const CString& programPath, const CString& chosenDir, const CString& userDataHome,
                             DataFolderUse use)
{
    std::error_code ec;
    const fs::path program(programPath.Str());
    const fs::path programDir = program.parent_path();
    const fs::path shared = (programDir / MINVARO_SHARE_FROM_BIN).lexically_normal();

    CDataFolder f;
    if (IsFile(programDir / kHelpPage))
        f.helpFile = CString((programDir / kHelpPage).string());
    else if (IsFile(shared / kHelpPage))
        f.helpFile = CString((shared / kHelpPage).string());

    fs::path dir;
    if (!chosenDir.IsEmpty()) {
        dir = fs::absolute(fs::path(chosenDir.Str()), ec).lexically_normal();
        if (ec)
            dir = chosenDir.Str(); // reported below, as the folder cannot be made
    } else if (Holds(programDir, kCatalogue) || Holds(programDir, kLog)) {
        // Nothing is made, copied or tried for writing here, whatever use says.
        f.catalogueDir = f.logDir = Folder(programDir);
        return f;
    } else if (!userDataHome.IsEmpty()) {
        dir = (fs::path(userDataHome.Str()) / "minvaro").lexically_normal();
    }
    if (dir.has_relative_path() && !dir.has_filename())
        dir = dir.parent_path(); // no trailing "/", so that the folder is its own last part

    // The shipped food database: the installed one, or for a program not installed the one
    // beside it.
    fs::path shipped = shared / kCatalogue;
    if (!IsFile(shipped))
        shipped = programDir / kCatalogue;
    // A first value; it stands when the start ends early without a food database in the user's
    // folder.
    f.catalogueDir = Folder(IsFile(shipped) ? shipped.parent_path() : programDir);

    if (dir.empty()) {
        f.logDir = Folder(programDir);
        f.problem = "Er is geen map voor je gegevens: de omgeving noemt geen thuismap (HOME).\n\n"
                    "De dagen kunnen niet worden opgeslagen.";
        return f;
    }
    f.logDir = Folder(dir);
    // Looking only must end before MakeFolder, so logDir can name a folder that does not exist
    // yet.
    if (use == DataFolderUse::LookOnly) {
        if (Holds(dir, kCatalogue))
            f.catalogueDir = f.logDir;
        return f;
    }
    if (const std::error_code made = MakeFolder(dir)) {
        f.problem = Problem("De map voor je gegevens kan niet worden gemaakt", dir, made);
        return f;
    }
    if (!AfxCanWriteFolder(CString(dir.string()))) {
        f.problem = Problem("In de map voor je gegevens mag niet worden geschreven", dir, {});
        if (Holds(dir, kCatalogue))
            f.catalogueDir = f.logDir;
        return f;
    }
    // Holds rather than IsFile, so that even a link whose target is missing is left alone: the
    // rename in CopyCatalogue would replace it.
    if (!Holds(dir, kCatalogue) && IsFile(shipped))
        if (const std::error_code copied = CopyCatalogue(shipped, dir)) {
            f.problem = Problem("De voedingsmiddelen kunnen niet worden gekopieerd naar de map voor je gegevens", dir,
                                copied, "Ze worden gelezen waar ze met het programma zijn meegekomen.");
            return f;
        }
    f.catalogueDir = f.logDir;
    return f;
}
