#pragma once
// The publication a report wizard reads: which file holds each evaluation
// of a section, and the connection conPublicacion opened on it.

#include <QHash>
#include <QString>

#include <optional>

namespace plat::db {
class Connection;
class Recordset;
} // namespace plat::db

namespace informes {

// The evaluations of a section in the teacher's registered publications,
// one row per evaluation, with the file of its latest registration (the
// highest IDPublicacion_Usuario) when more than one holds it. Columns:
// IDNumEvaluacion, Descripcion and Evaluacion (its name), OrdenEvaluacion,
// Final, BD, IDPublicacion_Usuario; by OrdenEvaluacion, or when asked the
// ordinary ones first (the index stores true as -1, so Final DESC puts 0
// first) and each kind by OrdenEvaluacion. Read through conBrumel.
struct FiltroEvaluaciones {
    qint32 idUsuarioBrumel = 0;
    qint32 idTipoEnsenanza = 0;
    qint32 idCurso = 0;
    qint32 idSeccion = 0;
    std::optional<bool> final;   // only final (true) or ordinary (false) evaluations
    bool ordinariasPrimero = false;
};
plat::db::Recordset EvaluacionesSeccion(plat::db::Connection& conBrumel, const FiltroEvaluaciones& filtro);

// Which publication file holds each evaluation: one entry per evaluation
// id; where two rows hold one evaluation, the row of the higher
// IDPublicacion_Usuario wins and nothing fails. The file is the one of the
// registered name in the import folder of Brumel's program folder (the
// session's RutaAplicacion), as Brumel itself finds it, whatever folder the
// register names.
class MapaEvaluaciones {
public:
    // Replaces the map by the rows of rs (columns IDNumEvaluacion, BD and,
    // when there is one, IDPublicacion_Usuario) and leaves rs on its first row.
    void Cargar(plat::db::Recordset& rs);
    bool Contiene(qint32 idEvaluacion) const { return m_rutas.contains(idEvaluacion); }
    // The file of an evaluation; ComError 5 when the map does not hold it.
    QString Ruta(qint32 idEvaluacion) const;
    int Cantidad() const { return int(m_rutas.size()); }

private:
    struct Entrada {
        qint64 registro;
        QString ruta;
    };
    QHash<qint32, Entrada> m_rutas;
};

// Points conPublicacion at the publication file ruta and opens it: the
// settings of conInformes with that data source and the publications'
// password of the settings file. Nothing happens when it is already open on
// that file; a closed connection (an earlier open that failed) is opened
// again. A file that cannot be opened throws and leaves it closed.
void ConectarPublicacion(const QString& ruta);
void ConectarPublicacion(plat::db::Connection& conPublicacion, const plat::db::Connection& conInformes,
                         const QString& ruta);

} // namespace informes
