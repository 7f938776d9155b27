#pragma once

namespace platform::xpc::detailService {

// How the detail service appears on the session bus. Its one method,
// getDetails(ay details, i processIdentifier) -> ay details, carries the keyed
// coding of the activity details in both directions.
inline constexpr const char* serviceName = "info.vantorex.ZelmorHelper.InfoExtractorService";
inline constexpr const char* objectPath = "/info/vantorex/ZelmorHelper/InfoExtractorService";
inline constexpr const char* interfaceName = "info.vantorex.ZelmorHelper.InfoExtractorServiceProtocol";
inline constexpr const char* getDetailsMethod = "getDetails";
inline constexpr const char* getDetailsInSignature = "ayi";
inline constexpr const char* getDetailsOutSignature = "ay";

} // namespace platform::xpc::detailService
