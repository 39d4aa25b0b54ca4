#pragma once
// The update check of the start-up: the maker's site announces the latest
// version on a small page; a newer one is offered for download.

#include <QList>
#include <QString>
#include <optional>

namespace MiseAJour {

// The version a page announces: the numbers separated by dots at the start
// of its text ("3.10.0 ..." gives 3, 10, 0). Nothing when the text does not
// start with a number, or when every number is zero.
std::optional<QList<int>> VersionAnnoncee(const QString& texte);

// Whether the announced version is later than the running one, comparing
// the numbers one by one (a missing number counts as 0): 3.10.0 is later
// than 3.3.0, and 3.3.0 followed by other words is not.
bool EstPlusRecente(const QList<int>& annoncee, const QList<int>& courante);

// The running version's numbers.
QList<int> VersionCourante();

// The version page and the update download on the maker's site
// (Principale::SiteEditeur).
QString AdressePageVersion();
QString AdresseTelechargement();

// The page's body as text; nothing when the site cannot be reached, answers
// an error or does not answer within delaiMs. Events keep running during
// the wait.
std::optional<QString> LirePage(const QString& adresse, int delaiMs = 60000);

// Whether the page text announces a version later than the running one.
bool NouvelleVersionAnnoncee(const QString& texteDePage);

}  // namespace MiseAJour
