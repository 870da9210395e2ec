#pragma once
// The way from the publications window into grade entry. The windows of grade
// entry live in a library above the shell, so the program installs the
// opener at start-up and the publications window calls it through here.

#include <QString>
#include <functional>

namespace brumel {

// The kind of a row of the publications list: grades of the section's own
// subjects, or of subjects pending from earlier years.
enum class TipoFilaPublicacion { Normal, Pendiente };

// A row is ordinary when the text of its first column begins exactly with
// "Normal"; every other row is pending.
TipoFilaPublicacion TipoDeFila(const QString& textoPrimeraColumna);

// What the publications window hands over when a row is modified; conNotas
// is already open on the row's publication.
struct FilaNotas {
    TipoFilaPublicacion tipo = TipoFilaPublicacion::Normal;
    int IDSeccion = 0;
    int IDCurso = 0;
    int IDEvaluacion = 0;
    int IdUsuarioOriginal = 0; // the teacher's user code in the central system
};

using AbridorIntroduccionNotas = std::function<void(const FilaNotas&)>;

// Installs the opener (the program does it once at start-up; tests may too).
void InstalarIntroduccionNotas(AbridorIntroduccionNotas abridor);

// Shows the entry-mode chooser for the row, modally, and returns when it has
// closed; conNotas is then the caller's to close. Without an installed opener
// nothing happens.
void IntroducirNotas(const FilaNotas& fila);

} // namespace brumel
