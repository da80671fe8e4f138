// The host stand-in's basics: its error numbers and HostError, the enumerations of its
// object model and the two kinds of object it hands out. Part of host/host.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/errors.h"

namespace host {

// The host's error numbers, as signed 32-bit values the way the callers see them.
constexpr long E_FAIL = static_cast<std::int32_t>(0x80004005u);
constexpr long PP_E_INVALIDREQUEST = static_cast<std::int32_t>(0x80048240u);
constexpr long E_INVALIDARG = static_cast<std::int32_t>(0x80070057u);

class HostError : public platform::NumberedError {
public:
    HostError(long number, const std::string& description)
        : platform::NumberedError(number, description, "PowerPoint") {}
};

enum MsoTriState : int { msoFalse = 0, msoTrue = -1, msoCTrue = 1, msoTriStateMixed = -2, msoTriStateToggle = -3 };

enum PpViewType : int {
    ppViewSlide = 1,
    ppViewSlideMaster = 2,
    ppViewNotesPage = 3,
    ppViewHandoutMaster = 4,
    ppViewNotesMaster = 5,
    ppViewOutline = 6,
    ppViewSlideSorter = 7,
    ppViewTitleMaster = 8,
    ppViewNormal = 9,
    ppViewPrintPreview = 10,
    ppViewThumbnails = 11,
    ppViewMasterThumbnails = 12,
};

enum PpSaveAsFileType : int { ppSaveAsPresentation = 1, ppSaveAsDefault = 11 };

// Black-and-white renderings, 1 to 10.
enum MsoBlackWhiteMode : int {
    msoBlackWhiteAutomatic = 1,
    msoBlackWhiteGrayScale = 2,
    msoBlackWhiteLightGrayScale = 3,
    msoBlackWhiteInverseGrayScale = 4,
    msoBlackWhiteGrayOutline = 5,
    msoBlackWhiteBlackTextAndLine = 6,
    msoBlackWhiteHighContrast = 7,
    msoBlackWhiteBlack = 8,
    msoBlackWhiteWhite = 9,
    msoBlackWhiteDontShow = 10,
};

enum MsoFileDialogType : int { msoFileDialogOpen = 1, msoFileDialogSaveAs = 2 };

enum PpSelectionType : int { ppSelectionNone = 0, ppSelectionSlides = 1, ppSelectionShapes = 2, ppSelectionText = 3 };

enum MsoShapeType : int {
    msoAutoShape = 1,
    msoCallout = 2,
    msoChart = 3,
    msoComment = 4,
    msoFreeform = 5,
    msoGroup = 6,
    msoEmbeddedOLEObject = 7,
    msoFormControl = 8,
    msoLine = 9,
    msoLinkedOLEObject = 10,
    msoLinkedPicture = 11,
    msoOLEControlObject = 12,
    msoPicture = 13,
    msoPlaceholder = 14,
    msoTextEffect = 15,
    msoMedia = 16,
    msoTextBox = 17,
    msoTable = 19,
};

// A few AutoShape types by their host numbers; any number may be stored.
enum MsoAutoShapeType : int {
    msoShapeRectangle = 1,
    msoShapeRoundedRectangle = 5,
    msoShapeOval = 9,
    msoShapeRightArrow = 33,
    msoShapeLeftArrow = 34,
    msoShapeUpArrow = 35,
    msoShapeDownArrow = 36,
    msoShapeLeftRightArrow = 37,
    msoShapeUpDownArrow = 38,
    msoShapeStripedRightArrow = 49,
    msoShapeNotchedRightArrow = 50,
    msoShapePentagon = 51,
    msoShapeChevron = 52,
    msoShapeNotPrimitive = 138,
};

enum MsoZOrderCmd : int { msoBringToFront = 0, msoSendToBack = 1, msoBringForward = 2, msoSendBackward = 3 };
enum PpPlaceholderType : int { ppPlaceholderTitle = 1, ppPlaceholderBody = 2, ppPlaceholderSubtitle = 4 };
enum PpSlideLayout : int { ppLayoutTitle = 1, ppLayoutText = 2, ppLayoutTitleOnly = 11, ppLayoutBlank = 12 };
enum MsoTextOrientation : int { msoTextOrientationHorizontal = 1 };

// Any object the host hands out; an add-in may be given something that is not the
// presentation host's Application (another host), which it tells apart by its type.
class HostObject {
public:
    virtual ~HostObject() = default;
};

// A late-bound object, as an add-in's `Object` is to other add-ins.
class AutomationObject : public HostObject {
public:
    // Calls a method by name (compared without regard to case) with text arguments; throws
    // HostError(E_FAIL) for an unknown method.
    virtual std::string invoke(const std::string& method, const std::vector<std::string>& args) = 0;
};

}  // namespace host
