#pragma once
// A failed-subjects record of the evaluation-summary builders: plain fields,
// every one 0 in a new record.

#include <QtGlobal>

namespace informes {

struct cMatSusp {
    qint32 lngIDMateria = 0;
    qint32 lngIDObjetivo = 0;
    qint32 lngIDEvaluacion = 0;
    qint32 bytSusp = 0;
    qint32 lngIDSeccion = 0;
    qint32 lngCodOrden = 0;
    qint32 Ausencias = 0;
    qint32 Retrasos = 0;
};

} // namespace informes
