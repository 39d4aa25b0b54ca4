/*
 * Builds the list of importable fields by reading the column names of Societes, then of Contacts,
 * from the database and putting some of them into the wording of the screen. The labels are passed
 * in, so LibellesPersonnalises has to be called first when the shared settings are to supply them.
 */
#include "import/ListeChamps.h"

#include "core/Principale.h"

namespace Reprise {

namespace {

QStringList ColonnesDe(Base& base, const QString& table) {
  QStringList noms;
  Enregistrements info = base.OuvrirEnregistrements(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
  for (; info.EstOuvert() && !info.EstFin(); info.Suivant()) noms << info.Texte(0);
  return noms;
}

bool Egal(const QString& a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QStringList ListeChamps(Base& base, const std::array<QString, 6>& libelles) {
  QStringList liste;
  const QStringList societes = ColonnesDe(base, QStringLiteral("Societes"));
  // The last two columns are left out: with 10 columns, i runs from 0 to 7, and with fewer than
  // three nothing is listed.
  for (qsizetype i = 0; i + 2 < societes.size(); ++i) {
    const QString& nom = societes.at(i);
    if (Egal(nom, u"Num")) continue;
    QString element = nom;
    for (int f = 1; f <= 6; ++f)
      if (Egal(nom, QStringLiteral("Free%1").arg(f)))
        element = nom + QStringLiteral(" (") + libelles[static_cast<size_t>(f - 1)] + u')';
    liste << element;
  }
  for (const QString& nom : ColonnesDe(base, QStringLiteral("Contacts"))) {
    if (Egal(nom, u"Num") || Egal(nom, u"NumSoc")) continue;
    if (Egal(nom, u"Telephone")) liste << QStringLiteral("Ligne directe");
    else if (Egal(nom, u"Email")) liste << QStringLiteral("Email contact");
    else liste << nom;
  }
  liste << QStringLiteral("CP VILLE") << QStringLiteral("DateEvenement") << QStringLiteral("Detail") << QString();
  return liste;
}

std::array<QString, 6> LibellesPersonnalises() {
  std::array<QString, 6> libelles;
  // The setting names count from 0, unlike the columns: LibelleFree0 is the label of Free1.
  for (int i = 0; i < 6; ++i) libelles[static_cast<size_t>(i)] = Principale::Texte(QStringLiteral("LibelleFree%1").arg(i));
  return libelles;
}

}  // namespace Reprise
