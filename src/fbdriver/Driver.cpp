#include "dbx/DriverInterface.h"
#include "fbdriver/ClientLibrary.h"
#include "fbdriver/Errors.h"
#include "fbdriver/FbConnection.h"

namespace fbdriver {
namespace {

class FbDriver : public dbx::Driver {
public:
    explicit FbDriver(const ClientApi& api) : api_(api) {}

    dbx::ResultCode getConnection(std::unique_ptr<dbx::Connection>& connection) override {
        dbx::ServerError ignored;
        return guarded(ignored, [&] { connection = std::make_unique<FbConnection>(api_); });
    }

private:
    const ClientApi& api_;
};

}  // namespace
}  // namespace fbdriver

#ifdef _WIN32
#define DBXFB_EXPORT __declspec(dllexport)
#else
#define DBXFB_EXPORT __attribute__((visibility("default")))
#endif

extern "C" DBXFB_EXPORT int salsendcheckDriverInterfaceVersion() { return dbx::kInterfaceVersion; }

// The error resource file has no use here: messages come from the server.
extern "C" DBXFB_EXPORT int getSQLDriverINTERBASE(const char* vendorLib,
                                                  const char* /*errorResourceFile*/,
                                                  dbx::Driver** driver) {
    if (!vendorLib || !driver) return dbx::kInvalidParameter;
    *driver = nullptr;
    dbx::ServerError ignored;
    return fbdriver::guarded(
        ignored, [&] { *driver = new fbdriver::FbDriver(fbdriver::loadClientLibrary(vendorLib)); });
}
