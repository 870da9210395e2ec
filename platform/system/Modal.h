#pragma once
#include <functional>

class QWidget;

namespace plat::sys {

// Shows a window modally and returns when it closes, giving the dialog's
// result (0 for a plain window). Every modal window of the programs goes
// through here, so tests can drive one without blocking.
int showModal(QWidget* window);

// For tests: replaces the real modal loop. The handler gets the window
// (already made visible) and returns the result; it is expected to close it.
using ModalHandler = std::function<int(QWidget*)>;
class ModalHandlerGuard {
public:
    explicit ModalHandlerGuard(ModalHandler handler);
    ~ModalHandlerGuard();

private:
    ModalHandler m_previous;
};

} // namespace plat::sys
