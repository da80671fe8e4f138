// The add-ins as the host knows them: the lifecycle every add-in implements, the add-in
// object a library makes, and the COM add-in list (host/addins.cpp). Part of host/host.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host_base.h"

namespace host {

class Application;

class COMAddIn;
class IRibbonExtensibility;  // host/ribbon.h
class RibbonHost;            // host/ribbon_host.h

// The lifecycle every add-in implements.
class IDTExtensibility2 {
public:
    virtual ~IDTExtensibility2() = default;
    // `application` is the host's Application, or another host's object.
    virtual void OnConnection(HostObject& application, int connectMode, COMAddIn* addInInst) = 0;
    virtual void OnDisconnection(int removeMode) = 0;
    virtual void OnAddInsUpdate() = 0;
    virtual void OnStartupComplete() = 0;
    virtual void OnBeginShutdown() = 0;
};

// An add-in object as the host creates it from a library.
class AddIn : public IDTExtensibility2 {
public:
    // What other add-ins reach as COMAddIn.Object (nullptr when the add-in offers none).
    virtual std::shared_ptr<AutomationObject> object() { return nullptr; }
    // The add-in's ribbon callbacks (nullptr when it offers no ribbon). Hosts that draw a
    // ribbon load it from here after OnConnection and drop it before releasing the add-in.
    virtual IRibbonExtensibility* ribbon() { return nullptr; }
};

// Libraries export `extern "C" host::AddIn* varnotel_create_addin(const char* progId)`;
// it returns a new add-in object (owned by the host) or nullptr for an unknown ProgID.
using AddInFactory = std::function<std::unique_ptr<AddIn>()>;

class COMAddIn {
public:
    COMAddIn(const COMAddIn&) = delete;
    COMAddIn& operator=(const COMAddIn&) = delete;

    const std::string& ProgId() const { return progId_; }
    const std::string& Description() const { return description_; }
    bool Connect() const { return connected_; }
    // True creates the add-in object and calls OnConnection(app, ext_cm_AfterStartup, this);
    // when creating (e.g. loading the library) or OnConnection fails, the object is released,
    // Connect stays false and the failure is thrown as HostError. False calls
    // OnDisconnection(ext_dm_UserClosed) and releases the object; a failure there is
    // swallowed (the add-in is gone either way). Setting the current value again, or
    // changing it from inside the add-in's own OnConnection/OnDisconnection, does nothing.
    void setConnect(bool on);
    // The add-in's object() while connected, else nullptr.
    std::shared_ptr<AutomationObject> Object() const;

    COMAddIn(Application* app, std::string progId, std::string description, AddInFactory factory);

private:
    friend class Application;
    friend class COMAddIns;
    // Creates the object and calls OnConnection(connectMode); see setConnect.
    void connect(int connectMode);
    // Calls OnDisconnection(removeMode) and releases the object; swallows its failures.
    void disconnect(int removeMode);
    Application* app_;
    std::string progId_;
    std::string description_;
    AddInFactory factory_;
    std::unique_ptr<AddIn> addIn_;
    bool connected_ = false;
    bool busy_ = false;  // inside OnConnection / OnDisconnection
};

class COMAddIns {
public:
    COMAddIns(const COMAddIns&) = delete;
    COMAddIns& operator=(const COMAddIns&) = delete;
    int Count() const { return static_cast<int>(items_.size()); }
    COMAddIn& Item(int index);                  // 1-based; HostError when out of range
    COMAddIn& Item(const std::string& progId);  // compared without regard to case; HostError when missing
    // Registers an add-in (tests) or one found in a registration file. Throws HostError(E_FAIL)
    // for an empty ProgID or one already registered.
    COMAddIn& add(const std::string& progId, const std::string& description, AddInFactory factory);
    // Reads a registration file: lines "ProgID<TAB>library path relative to the file's
    // folder<TAB>description" (blank lines and "#" comments skipped, description optional);
    // each library is loaded with dlopen when first connected and stays loaded until the
    // process ends. Returns the number of entries read; throws HostError(E_FAIL) when the file
    // cannot be read, a line lacks its library path, or a ProgID is already registered
    // (entries before the faulty line stay registered).
    int loadRegistrations(const std::string& registrationFile);
    // The host's own start: connects every registered add-in that is not connected yet
    // (OnConnection with ext_cm_Startup), then calls OnStartupComplete on each add-in this
    // start connected, in registration order. An add-in that fails to connect stays
    // unconnected and the others go on; a failing OnStartupComplete is ignored. Returns the
    // number of add-ins connected.
    int startUp();

private:
    friend class Application;
    explicit COMAddIns(Application* app) : app_(app) {}
    Application* app_;
    std::vector<std::unique_ptr<COMAddIn>> items_;
};

}  // namespace host
