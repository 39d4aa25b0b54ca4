#pragma once
// The order in which lists of names are shown: letters without regard to
// accents or case ("École" between "Eau" and "Étude", "Œuvre" as "oeuvre"),
// as the former engine sorted them; names equal on their letters follow
// their bytes. Every connection knows it as the collation FRANCAIS, for the
// ORDER BY of what a screen lists; comparisons of values stay NOCASE.

struct sqlite3;

namespace OrdreFrancais {

// Negative, 0 or positive, for two UTF-8 texts.
int Comparer(const char* a, int longueurA, const char* b, int longueurB);

// Declares the collation on the connection; false when the engine refuses.
bool Declarer(sqlite3* db);

}  // namespace OrdreFrancais
