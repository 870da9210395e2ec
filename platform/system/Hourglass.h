#pragma once

namespace plat::sys {

// Shows the busy pointer while it lives; nests.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Sets or clears the busy pointer outright, as a handler that switches it on
// in one step and off in another does.
void setBusy(bool busy);
bool isBusy();

} // namespace plat::sys
