#pragma once
// The run-time errors the program's handlers trap, with the number and text
// the error box shows ("Error <number>: <description>").

#include "system/Messages.h"

#include <QString>
#include <stdexcept>

namespace brumel {

class ErrorPrograma : public std::runtime_error {
public:
    ErrorPrograma(int numero, const QString& descripcion)
        : std::runtime_error(descripcion.toStdString()), m_numero(numero), m_descripcion(descripcion) {}
    int numero() const { return m_numero; }
    QString descripcion() const { return m_descripcion; }

private:
    int m_numero;
    QString m_descripcion;
};

// Numbers of the conversion and argument errors the program raises itself.
enum NumeroError : int {
    ErrLlamadaNoValida = 5,
    ErrDesbordamiento = 6,
    ErrTiposNoCoinciden = 13,
    ErrFilaNoEncontrada = 3021,  // an update by a key that finds no row
    ErrFilaRepetida = 3022,      // an update by a key that finds several rows
    ErrFormatoNoAdmitido = 3343, // a database whose structure the program cannot work with
};

using plat::sys::SinNumero;

struct InfoError {
    int numero = 0;
    QString descripcion;
};

// Number and description of the exception being handled; call inside a catch.
InfoError errorActual();

// "Error <number>: <description>", or "Error: <description>" for an error
// without a number.
QString TextoError(const InfoError& error);

// The error box of the program's handlers: a beep, then TextoError with a
// critical icon and the program's title.
void MostrarError(const InfoError& error);
void MostrarErrorActual();

} // namespace brumel
