#pragma once
// Carries an objective a pupil has not passed into the next ordinary
// evaluation of his section, where it is graded again: the next
// evaluation is the section's non-final one of the smallest order above the
// current one. Unless the objective already has its row there, the pupil's
// evaluation row (when missing), the objective's pupil-subject row and its
// empty grade row are inserted, each under a new id.
//
// Each objective is carried whole or not at all: its rows are written
// under a savepoint of their own. An insertion that clashes with an
// existing key is tried again with a new id, a bounded number of times;
// one that fails otherwise (a rule of the table's own, CHECK or UNIQUE, or
// an id past 32 bits), or keeps clashing, undoes every row of that
// objective, is reported with message 7900 followed by the cause naming
// the file, and the save goes on: the objective stays uncarried, so the
// next save carries it again. The caller holds the save's transaction:
// when the database drops it, or refuses to write because the publication
// file was removed or replaced, the error reaches the caller, so that the
// save writes nothing.

#include <QHash>
#include <QSet>
#include <optional>

namespace plat::db {
class Connection;
}

namespace brumel {

// Whether the section carries its failed objectives into the next
// evaluation (Seccion.AcumularObjetivos).
bool SeccionAcumula(plat::db::Connection& conexion, int idSeccion);

class AcumulacionObjetivos {
public:
    AcumulacionObjetivos(plat::db::Connection& conexion, int idSeccion, int idEvaluacion)
        : m_conexion(conexion), m_idSeccion(idSeccion), m_idEvaluacion(idEvaluacion)
    {
    }

    void Acumular(int idAlumno, int idMateria, int idObjetivo);

    // Attempts of one insertion, the first one included.
    static constexpr int MaxIntentos = 5;

private:
    std::optional<int> SiguienteEvaluacion();
    std::optional<int> DetalleEnSeccion(int idMateria);
    // Writes the rows of one objective; a failure raises the database's error.
    void Escribir(int idAlumno, int proxima, int detalleMateria, int detalleObjetivo, int orden);
    // Inserts the row the statement makes of a new id, and gives the id;
    // the error of the last attempt when none succeeds.
    template <class Valores>
    int Insertar(const char* tabla, const char* campo, const char* sql, Valores valores);

    plat::db::Connection& m_conexion;
    int m_idSeccion;
    int m_idEvaluacion;
    // The next evaluation, looked up once per save.
    std::optional<std::optional<int>> m_siguiente;
    // Each subject's or objective's row of the section, by its id.
    QHash<int, int> m_detalles;
    bool m_detallesLeidos = false;
    // The pupils whose row of the next evaluation has been found or made:
    // it stays for the rest of the save, the only writer meanwhile.
    QSet<int> m_conFila;
};

} // namespace brumel
