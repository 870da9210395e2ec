#pragma once
// The pupil rows the main summary does not print, taken out once a build
// has written them all.

namespace plat::db {
class Connection;
}

namespace informes {

struct EleccionResumen;

// Deletes from [104 ResumenEvaluacion Alumnos] (every row there, also of
// earlier builds of the same report) the rows of pupils who take none of
// their block's subjects: each column holds "***" or nothing, and one at
// least "***". When the extraordinary evaluation is the chosen one, it
// also deletes the rows without any grade of pupils who failed nothing in
// the final evaluation. Rows are told apart by their own identity and
// pupils by their id.
void DepurarAlumnosResumen(plat::db::Connection& conInformes, plat::db::Connection& conPublicacion,
                           const EleccionResumen& eleccion);

} // namespace informes
