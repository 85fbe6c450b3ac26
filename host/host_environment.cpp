/*
 * Builds the environment the running program uses by binding each of its four facilities to the
 * matching platform-layer function.
 */
#include "host_environment.hpp"

#include "platform/platform.hpp"

namespace bativa::host {

HostEnvironment system_environment() {
    return HostEnvironment{
        .user_profile_folder = platform::user_profile_folder,
        .local_app_data_folder = platform::local_app_data_folder,
        .temporary_folder = platform::temporary_folder,
        .open_with_default_handler = platform::open_with_default_handler,
    };
}

}  // namespace bativa::host
