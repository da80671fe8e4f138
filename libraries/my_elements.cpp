// The My Elements index and the library presentation.
#include "libraries/my_elements.h"

#include <set>
#include <vector>

#include "core/config.h"
#include "core/errors.h"
#include "core/folders.h"
#include "core/host_version.h"
#include "core/numbers.h"
#include "core/product_name.h"
#include "core/shared_state.h"
#include "core/windowless_presentation.h"
#include "host/ribbon.h"
#include "libraries/library_insert.h"
#include "libraries/menu_file.h"
#include "libraries/thumbnails.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/ui_driver.h"

namespace plorin {

namespace {

platform::DomNode indexRoot(const platform::DomDocument& index) {
    const platform::DomNode root = index.selectSingleNode("/Varnotel");
    if (!root) raiseObjectNotSet("the index has no Varnotel root");
    return root;
}

// Whether the blank-separated list of file names holds that name.
bool listsFile(const std::string& list, const std::string& file) {
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(' ', start);
        if (end == std::string::npos) end = list.size();
        if (list.compare(start, end - start, file) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool holdsSlide(host::Presentation& library, const std::string& id) {
    bool found = false;
    ignoreErrors([&] { found = library.Slides().FindBySlideID(toInteger32(id)) != nullptr; });
    return found;
}

// The ".pptx" just made from the ".ppt" holds the ".ppt"'s slides under the same ids: the
// elements recorded in the ".ppt" are in both files from now on. Elements without a record
// are left alone; they stay in whichever file is this host's.
void recordConversion(host::Presentation& converted) {
    platform::DomDocument* index = state().myElementsDocument.get();
    if (!index) return;
    bool changed = false;
    for (platform::DomNode element : index->selectNodes("/Varnotel/group/element")) {
        const auto files = element.getAttribute(kLibraryAttribute);
        if (!files || !listsFile(*files, kPptLibrary) || listsFile(*files, kPptxLibrary)) continue;
        if (!holdsSlide(converted, element.getAttribute("slideID").value_or(""))) continue;
        element.setAttribute(kLibraryAttribute, *files + " " + kPptxLibrary);
        changed = true;
    }
    // An index that cannot be written now is written with the element being added, which
    // reports the failure; until then the ".ppt" still serves those elements.
    if (changed) ignoreErrors([] { saveMyElementsIndex(); });
}

}  // namespace

std::string openMyElementsLibrary(host::Application& app, WindowlessPresentation& library) {
    const std::string folder = state().layout.myElements;
    const std::string ppt = folder + kPptLibrary, pptx = folder + kPptxLibrary;
    auto& fs = platform::fileSystem();
    auto create = [&](const std::string& path) {
        host::Presentation& made = library.hold(app.Presentations().Add(false));
        createFolder(folder);
        made.SaveAs(path, host::ppSaveAsDefault);
    };
    if (isHostVersion(kCommandBarHosts)) {
        if (fs.fileExists(ppt)) library.open(app, ppt);
        else create(ppt);
        return kPptLibrary;
    }
    if (fs.fileExists(pptx)) {
        library.open(app, pptx);
    } else if (fs.fileExists(ppt)) {
        // The old file stays on disk; from now on the ".pptx" is the library.
        host::Presentation& converted = library.open(app, ppt);
        converted.SaveAs(pptx, host::ppSaveAsDefault);
        recordConversion(converted);
    } else {
        create(pptx);
    }
    return kPptxLibrary;
}

std::optional<std::string> elementLibraryPath(const std::optional<std::string>& recorded) {
    return elementLibraryPath(recorded, getMyElementsFile());
}

std::optional<std::string> elementLibraryPath(const std::optional<std::string>& recorded, const std::string& own) {
    if (!recorded) return own;
    const std::string folder = state().layout.myElements;
    if (listsFile(*recorded, own.substr(folder.size()))) return own;
    // Later hosts read the older file too.
    if (!isHostVersion(kCommandBarHosts) && listsFile(*recorded, kPptLibrary)) return folder + kPptLibrary;
    return std::nullopt;
}

std::string elementNotInLibraryMessage(const std::string& name) {
    const std::string own = getMyElementsFile();
    return "The element '" + name +
           "' was added with another version of the presentation program and is not in the 'My Elements' library "
           "of this version ('" +
           own.substr(state().layout.myElements.size()) +
           "').\r\nPlease add it again here to use it with this version.";
}

std::string corruptedDatabaseMessage() {
    return "The 'My Elements' database seems to be corrupted.\r\nPlease contact us at " + supportEmail() + ".";
}

void createXML() {
    SharedState& s = state();
    auto index = std::make_unique<platform::DomDocument>();
    const std::string web = "http://" + webHost();
    platform::DomNode root = index->appendChild(index->createElement("Varnotel"));
    root.setAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    root.setAttribute("xsi:schemaLocation", web + "/plorinown/myelements.xsd");
    root.setAttribute("xmlns", web + "/plorinown");
    root.setAttribute("addinVersion", "1.0");
    root.appendChild(index->createElement("group")).setAttribute("name", kFirstGroupName);
    s.myElementsDocument = std::move(index);
    createFolder(s.layout.myElements);
    saveMyElementsIndex();
}

void saveMyElementsIndex() {
    const platform::DomDocument* index = state().myElementsDocument.get();
    if (!index) raiseObjectNotSet();
    saveMyElementsIndex(*index);
}

void saveMyElementsIndex(const platform::DomDocument& index) {
    const std::string path = myElementsIndexPath();
    if (!index.save(path)) raiseError(errPathFileAccess, "Path/File access error: cannot write " + path);
}

namespace {

// Names of one kind stay unique: a mended name that meets another is numbered.
void mendNames(const platform::DomNodeList& nodes) {
    std::set<std::string> taken;
    std::vector<platform::DomNode> mended;
    for (const platform::DomNode node : nodes) {
        const std::string name = node.getAttribute("name").value_or("");
        if (platform::withoutNonXmlCharacters(name) == name) taken.insert(name);
        else mended.push_back(node);
    }
    for (platform::DomNode node : mended) {
        const std::string clean = platform::withoutNonXmlCharacters(node.getAttribute("name").value_or(""));
        std::string name = clean;
        for (int n = 2; taken.count(name); ++n) name = clean + " (" + std::to_string(n) + ")";
        node.setAttribute("name", name);
        taken.insert(name);
    }
}

}  // namespace

bool loadMyElementsFile(platform::DomDocument& index) {
    if (!index.load(myElementsIndexPath())) return false;
    mendNames(index.selectNodes("/Varnotel/group"));
    mendNames(index.selectNodes("/Varnotel/group/element"));
    return true;
}

bool haveMyElementsIndex() {
    SharedState& s = state();
    if (!platform::fileSystem().fileExists(myElementsIndexPath())) createXML();
    if (!s.myElementsDocument) {
        // Written since start-up, or mended: read it now.
        auto loaded = std::make_unique<platform::DomDocument>();
        if (loadMyElementsFile(*loaded)) s.myElementsDocument = std::move(loaded);
    }
    return s.myElementsDocument != nullptr;
}

namespace {
struct MyElementsMenuBuilder {
    std::function<void()> rebuild;
};
}  // namespace

std::function<void()>& myElementsMenuBuilder() { return state().feature<MyElementsMenuBuilder>().rebuild; }

void refreshMyElementsMenu() {
    if (isHostVersion(kCommandBarHosts)) {
        if (const auto& rebuild = myElementsMenuBuilder()) rebuild();
        return;
    }
    if (SharedState& s = state(); s.ribbon) s.ribbon->InvalidateControl(kMyElementsMenuId);
}

platform::DomNode findGroup(const platform::DomDocument& index, const std::string& name) {
    return index.selectSingleNode("/Varnotel/group[@name=$name]", {{"name", name}});
}

platform::DomNodeList elementsOfGroup(const platform::DomDocument& index, const std::string& group) {
    const platform::DomNode found = findGroup(index, group);
    return found ? found.selectNodes("element") : platform::DomNodeList();
}

bool elementExists(const platform::DomDocument& index, const std::string& name) {
    return static_cast<bool>(index.selectSingleNode("/Varnotel/group/element[@name=$name]", {{"name", name}}));
}

std::vector<std::string> groupNames(const platform::DomDocument& index) {
    std::vector<std::string> names;
    for (const auto& group : index.selectNodes("/Varnotel/group"))
        names.push_back(group.getAttribute("name").value_or(""));
    return names;
}

platform::DomNode appendGroup(platform::DomDocument& index, const std::string& name) {
    platform::DomNode group = indexRoot(index).appendChild(index.createElement("group"));
    group.setAttribute("name", name);
    return group;
}

platform::DomNode appendElement(platform::DomDocument& index, platform::DomNode group, const std::string& name,
                                long slideId, const std::string& libraryFile) {
    platform::DomNode element = group.appendChild(index.createElement("element"));
    element.setAttribute("name", name);
    element.setAttribute("slideID", std::to_string(slideId));
    element.setAttribute(kLibraryAttribute, libraryFile);
    return element;
}

}  // namespace plorin
