#pragma once

namespace plat::sys {

// The programs speak Spanish whatever the system's language: dates, numbers
// and the standard buttons of Qt's own dialogs. Call once the application
// object exists.
void speakSpanish();

} // namespace plat::sys
