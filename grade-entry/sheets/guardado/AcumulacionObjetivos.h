#pragma once
// Carries an objective a pupil has not passed into the next ordinary
// evaluation of his section, where it is graded again: the next
// evaluation is the section's non-final one of the smallest order above the
// current one. Unless the objective already has its row there, the pupil's
// evaluation row (when missing), the objective's pupil-subject row and its
// empty grade row are inserted, each under a new id.
//
// An insertion that clashes with an existing key is tried again with a new
// id, a bounded number of times; one that fails otherwise, or keeps
// clashing, is reported with message 7900 and the carrying goes on, except
// that no grade row is inserted for a pupil-subject row that was not. The
// caller holds the save's transaction: when the database drops it, refuses
// to write because the publication file was removed or replaced, or finds
// the row already there by a UNIQUE rule of the table's own, the error
// reaches the caller, so that the save writes nothing.

#include <QHash>
#include <QSet>
#include <optional>

namespace plat::db {
class Connection;
}

namespace brumel {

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
    // Inserts the row the statement makes of a new id; the id, or none
    // after message 7900.
    template <class Valores>
    std::optional<int> Insertar(const char* tabla, const char* campo, const char* sql, Valores valores);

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
