#pragma once

namespace brumel {

// Keeps a window's command from starting again while it runs: the commands
// let window events through, so a second click could otherwise start a
// second run. The first guard on a flag is free; one made while it lives is not.
class Ocupado {
public:
    explicit Ocupado(bool& bandera) : m_bandera(bandera), m_libre(!bandera) { m_bandera = true; }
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
};

} // namespace brumel
