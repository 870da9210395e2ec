#pragma once
// The rows a grade sheet reads about its pupils in one evaluation: each
// pupil's evaluation row, his subject rows with their kind and subject, the
// grade rows of the evaluation, and the names and grades those rows name.
// Each set is read once per sheet, for all its pupils, with one statement
// that gives the rows the sheet's per-pupil and per-row look-ups would
// give, and is then looked up in memory. The tables are parameters, so the
// sheets of ordinary and of pending subjects, in ordinary and in final
// evaluations, read their rows alike.
//
// Damaged rows are left out and counted, so that the sheet tells the
// teacher once (AvisarPublicacionDanada) and shows all the rest:
//   - a pupil without his row of the evaluation (Alumno_NumEvaluacion);
//   - a subject row whose MateriaDetalles row or subject-row kind is missing;
//   - a second item under one key of a pupil's collection (Agregar), such as
//     a second main row of one subject;
//   - an item whose load finds missing a row it must read (Omitible).

#include "Coleccion.h"
#include "FilaLeida.h"
#include "MarcaPublicacion.h"
#include "cMateria.h"
#include "cValor.h"

#include <QHash>
#include <map>
#include <optional>
#include <vector>

namespace plat::db {
class Connection;
}

namespace brumel {

// Where a sheet reads its pupils' subject rows and their grades.
struct TablasFilas {
    const char* filas;           // one row per pupil and subject
    const char* clave;           // its key, which the grade rows name
    const char* materiaDetalles; // its column naming the MateriaDetalles row
    const char* notas;           // one grade row per subject row and evaluation
    const char* claveNotas;      // its column naming the subject row
    // The subject rows name the evaluation they belong to (CodNumEvaluacion,
    // 0 for every evaluation).
    bool porEvaluacion;
};
inline constexpr TablasFilas FilasOrdinarias{"Alumno_MateriaDetalles", "IDAlumno_MateriaDetalles",
                                             "CodMateriaDetalles", "Evaluacion", "CodAlumno_MateriaDetalles", true};
inline constexpr TablasFilas FilasFinales{"Alumno_MateriaDetalles", "IDAlumno_MateriaDetalles", "CodMateriaDetalles",
                                          "EvaluacionActa", "CodAlumno_MateriaDetalles", true};
inline constexpr TablasFilas FilasPendientes{"AlumnoPte_MatDet", "IDAlumnoPte_MatDet", "CodMatDet", "EvaluacionPte",
                                             "CodAlumnoPte_MatDet", false};
inline constexpr TablasFilas FilasPendientesFinales{"AlumnoPte_MatDet", "IDAlumnoPte_MatDet", "CodMatDet",
                                                    "EvaluacionActaPte", "CodAlumnoPte_MatDet", false};

// Which of a pupil's subject rows a sheet takes.
struct SeleccionFilas {
    // False: the main rows (CodMateriaDetallesAsociada 0) of every
    // evaluation (CodNumEvaluacion 0) and of the chosen one. True: the rows
    // that have a grade row in the chosen evaluation, as pending subjects.
    bool conNotas = false;
    // Only the rows of the subjects this teacher (IDPersonal) teaches or
    // co-teaches; 0: every row.
    int profesor = 0;
};

// A subject's MateriaDetalles row: the subject as taught in one section.
struct DetallesMateria {
    int idMateria = 0;   // CodMateria, the central system's subject id
    int idSeccion = 0;
    int idProfesor = 0;
    int idProfesorAsociado = 0;
};

// A pupil's subject row, with its kind and subject.
struct FilaMateria {
    int clave = 0;
    int idMateriaDetalles = 0;
    int especie = 0;              // TipoMateria.CodEspecificarTipoMateria
    bool notaExcepcional = false; // flagged with an exceptional final grade
    DetallesMateria detalles;
};

// A row of the evaluation that hangs from a subject row: an objective.
struct FilaObjetivo {
    int clave = 0;
    int idMateriaDetalles = 0;
    int16_t orden = 0;
    std::optional<int> idObjetivo; // CodMateria of its MateriaDetalles row
    std::optional<int> idMateria;  // CodMateria of its subject's
};

// Thrown by the load of an item that finds missing a row it must read;
// Omitible counts it as damage.
struct FilaAusente {};

class LectorFilasPublicacion {
public:
    LectorFilasPublicacion(plat::db::Connection& conexion, const TablasFilas& tablas, int idEvaluacion,
                           const std::vector<int>& alumnos, SeleccionFilas seleccion = {});

    // The pupil's row of the evaluation in Alumno_NumEvaluacion; null when
    // he has none.
    const FilaLeida* FilaAlumno(int idAlumno);
    // The pupil's subject rows the selection takes, in their order (Orden).
    const std::vector<FilaMateria>& Filas(int idAlumno);
    // The grade row of a subject row in the evaluation; null when none.
    const FilaLeida* Notas(int clave);
    // The publication's mark just before the grade rows were read; not
    // valid before they are.
    MarcaPublicacion MarcaNotas() const { return m_marcaNotas; }
    // The objectives of the evaluation that hang from the pupil's rows of
    // that subject (a central subject id), in the order of the subject row
    // they hang from and their own order. Ordinary tables only.
    std::vector<FilaObjetivo> Objetivos(int idAlumno, int idMateria);

    // Looked up once per sheet:
    // the first name under which pupils take a subject of that central id;
    std::optional<QString> NombreMateria(int idMateria);
    // the central subject id of a MateriaDetalles row (none without the
    // row or the id);
    std::optional<int> MateriaDeDetalles(int idMateriaDetalles);
    // the first name of a subject row (an objective's, a value's);
    std::optional<QString> NombreFila(int idMateriaDetalles);
    // a value's central id and name, through its own subject row;
    std::optional<std::pair<int, QString>> Valor(int idMateriaDetalles);
    // whether pupils take the subject row, or rows hanging from it, in the section;
    bool EnSeccion(int idMateriaDetalles, int idSeccion);
    // the course (its Descripcion) of a section;
    std::optional<QString> CursoSeccion(int idSeccion);

    // Gives a subject the teachers, ids and name of its row's MateriaDetalles
    // row; a name missing is damage (FilaAusente).
    void LeerDetalles(cMateria& materia, const FilaMateria& fila);
    // A value of its subject row: its central id and name, and the grade
    // and attitude of its grade row; either missing is damage (FilaAusente).
    std::unique_ptr<cValor> LeerValor(const FilaMateria& fila);
    // Gives a subject whose row is flagged with an exceptional final grade
    // that grade and its evaluation, from its first EvaluacionActa row of any
    // evaluation; 0 and 0 when it has none or no flag.
    void LeerNotaExcepcional(cMateria& materia, const FilaMateria& fila);

    // Adds the item under its key; a second item under a key already there
    // is damage and is left out. Null then, else the item added.
    template <class T>
    T* Agregar(Coleccion<T>& coleccion, int clave, std::unique_ptr<T> item)
    {
        if (coleccion.contiene(clave)) {
            ++m_danadas;
            return nullptr;
        }
        return &coleccion.agregar(clave, std::move(item));
    }
    // Runs an item's load; an item whose load finds a row missing is damage.
    template <class F>
    void Omitible(F&& cargar)
    {
        try {
            cargar();
        } catch (const FilaAusente&) {
            ++m_danadas;
        }
    }
    void ContarDanada() { ++m_danadas; }
    int Danadas() const { return m_danadas; }

private:
    QString AlumnosJson() const;
    void LeerAlumnos();
    void LeerFilas();
    void LeerNotas();
    void LeerObjetivos();

    plat::db::Connection& m_conexion;
    TablasFilas m_tablas;
    int m_idEvaluacion;
    std::vector<int> m_alumnos;
    SeleccionFilas m_seleccion;
    int m_danadas = 0;

    std::optional<QHash<int, FilaLeida>> m_filasAlumno;
    std::optional<QHash<int, std::vector<FilaMateria>>> m_filas;
    std::optional<QHash<int, FilaLeida>> m_notas;
    MarcaPublicacion m_marcaNotas;
    std::optional<QHash<int, std::vector<FilaObjetivo>>> m_objetivos;
    QHash<int, std::optional<QString>> m_nombresMateria;
    QHash<int, std::optional<QString>> m_nombresFila;
    QHash<int, std::optional<int>> m_materiasDetalles;
    QHash<int, std::optional<std::pair<int, QString>>> m_valores;
    std::map<std::pair<int, int>, bool> m_enSeccion;
    QHash<int, std::optional<QString>> m_cursos;
};

// Tells the teacher, with one message, that the publication is damaged and
// what could not be read is not shown.
void AvisarPublicacionDanada();

} // namespace brumel
