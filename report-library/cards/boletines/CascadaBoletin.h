#pragma once
// The lists of the report-card wizard and what choosing in them does, apart
// from the window: teaching type, course, section, kind of evaluation,
// evaluation, the pupil range and the recovery boxes. Each handler does what
// the window's control does when the teacher uses it; choosing an entry by
// program runs that list's handler at once, as the teacher's choice does, so
// one choice runs down the cascade. The window shows this state after every
// handler and forwards the teacher's choices.

#include "EleccionBoletin.h"

#include "comun/CascadaInforme.h"

namespace plat::db {
class Recordset;
} // namespace plat::db

namespace informes::boletines {

class CascadaBoletin : public CascadaInforme {
public:
    struct Opcion {
        bool marcada = false;
        bool activa = true;
    };

    CascadaBoletin(plat::db::Connection& conBrumel, qint32 idUsuarioBrumel, plat::db::Connection& conPublicacion,
                   const plat::db::Connection& conInformes);

    // The window's load: the user's teaching types, the first one chosen.
    void Cargar();

    // The teacher's choices, besides those of the four lists.
    void ElegirClase(bool finales);
    void ElegirAlumno(int lista, int indice);   // 0 "Desde Alumno", 1 "Hasta Alumno"
    void MarcarRecuperacion(int casilla, bool marcada);   // 0 "Recuperación", 1 "... solo suspensos"
    void ElegirOrden(bool alfabetico) { this->alfabetico = alfabetico; }

    // What a report run reads: the choice, with the pupil condition as it is
    // now (which may tell the teacher that nobody failed).
    EleccionBoletin Eleccion();

    // After an error left a handler half way: the cascade's guards are free again.
    void Restablecer();

    ListaDatos alumnos[2];
    Opcion normales{true, true};
    Opcion finales{false, true};
    bool recuperacionVisible = true;   // both boxes show or hide together
    bool recuperacion[2] = {false, false};
    bool botonesInforme = false;       // "Ver Informe" and "Imprimir"
    bool alfabetico = true;            // the order of the listing
    bool materiasAsociadas = false;    // the connected publication has subjects under others

private:
    enum class Clave { TipoEnsenanza, Curso, Seccion, Evaluacion, Alumno };

    void TipoClick() override;
    void CursoClick() override;
    void SeccionClick() override;
    void EvaluacionClick() override;
    void OtraListaClick(ListaDatos& lista) override;   // the pupil range lists
    void ClaseClick(int indice);
    void AlumnoClick(int indice);

    void CargarComboPorClave(Clave clave, ListaDatos& lista, plat::db::Recordset& rs);
    void SeleccionarPorItemData(ListaDatos& lista, qint32 dato);
    void SeleccionarClase(bool finales);
    void CargarEvaluaciones();
    void CargarEvaluacionesSeccion();
    // The pupil condition; outside a report run it also lists the pupils in
    // the range lists and sets the report buttons.
    CondicionAlumnos ObtenerFiltroAlumnos(bool paraInforme);

    struct Recordados {
        std::optional<qint32> alumnos[2];
        std::optional<qint32> evaluacion;
    };
    Recordados Recordar() const;
    // Chooses again the pupils remembered, where the lists still hold them
    // (after the evaluation, whose choice lists the pupils anew).
    void ReponerAlumnos(const Recordados& r);

    bool blnCargando = false;
    bool blnCargandoEvaluaciones = false;
    bool m_eligiendoSeccion = false;   // the section's handler lists the pupils itself
};

} // namespace informes::boletines
