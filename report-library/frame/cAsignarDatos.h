#pragma once
// The library's entry class, created by Brumel as "QInformeBrumel.cAsignarDatos":
// it takes the session and shows the report catalogue.

#include <QObject>

namespace informes {

class cAsignarDatos : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads the five properties of the session record by name
    // (RutaAplicacion, IDUsuario, IDUsuarioBrumel, IDPersonal, conBrumel)
    // and stores them in the configuration record, all of them or, when one
    // is missing (ComError 438) or does not convert (13; 6 for an id beyond
    // 32 bits), none. The library's help is the program folder's.
    Q_INVOKABLE void ObtenerDatos(QObject* objDatosSesion);

    // Shows the catalogue modally and returns when the teacher leaves it.
    // An error of the catalogue (no Report.mdb, no session) is thrown to the caller.
    Q_INVOKABLE void ActivarFormulario();
};

} // namespace informes
