#pragma once
#include "system/InputBlock.h"

#include <optional>

namespace brumel {

// Keeps a window's command from starting again while it runs. The commands
// let window events run between their steps so that the windows repaint;
// while the first guard on a flag lives, clicks and keys aimed at the windows
// already open are thrown away, so that nothing the teacher does meanwhile
// (another row, "Salir", Escape) acts on what the command is changing, then
// or later. The first guard on a flag is free; one made while it lives is not.
class Ocupado {
public:
    explicit Ocupado(bool& bandera) : m_bandera(bandera), m_libre(!bandera)
    {
        m_bandera = true;
        if (m_libre)
            m_bloqueo.emplace();
    }
    ~Ocupado()
    {
        if (m_libre)
            m_bandera = false;
    }
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;
    bool libre() const { return m_libre; }

private:
    bool& m_bandera;
    bool m_libre;
    std::optional<plat::sys::InputBlock> m_bloqueo;
};

} // namespace brumel
