/*
 * Reads the campaign templates from Modeles and prepares their text for use. Noms lists what a
 * type offers, Charger fetches one by name, FusionnerScript fills in the contact's fields, and
 * EcrireApercu writes a text to a temporary HTML file and returns its path.
 */
#include "sales/ModelesCampagne.h"

#include "core/Base.h"
#include "core/Chemins.h"
#include "core/FusionDocuments.h"
#include "core/Logs.h"
#include "core/Systeme.h"
#include "core/TraitementChaines.h"
#include "sales/CampagnesStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace ModelesCampagne {

namespace {

// The value is escaped because it goes into HTML: "A & B" is inserted as "A &amp; B". The token
// matches in any case.
void Remplacer(QString& texte, const QString& jeton, const QString& valeur) {
  texte.replace(jeton, valeur.toHtmlEscaped(), Qt::CaseInsensitive);
}

}  // namespace

bool EstTraitementTexte(int type) { return type == 4 || type == 5; }
bool EstHtml(int type) { return (type >= 0 && type <= 3) || type == 6; }

QStringList Noms(Base& base, const QString& typeModele) {
  if (typeModele.isEmpty()) return {};
  // The kCodeCourrier choice covers four stored types at once; any other choice is read as the
  // number of a single type. A failed query gives an empty list.
  Enregistrements r =
      typeModele == CampagnesStore::kCodeCourrier
          ? base.OuvrirEnregistrements(
                QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele IN (1, 2, 4, 5) ORDER BY NomModele"))
          : base.OuvrirEnregistrements(QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele = ? ORDER BY NomModele"),
                                       {typeModele.toLongLong()});
  QStringList noms;
  for (; r.EstOuvert() && !r.EstFin(); r.Suivant()) noms << r.Texte(0);
  return noms;
}

std::optional<Modele> Charger(Base& base, const QString& nom) {
  Enregistrements r = base.OuvrirEnregistrements(
      QStringLiteral("SELECT NomModele, Contenu, Sujet, TypeModele FROM Modeles WHERE NomModele = ? COLLATE NOCASE "
                     "ORDER BY Num LIMIT 1"),
      {nom});
  // A failed query and an unknown name both give nullopt. Among names differing only in case, the
  // lowest Num wins.
  if (!r.EstOuvert() || r.EstFin()) return std::nullopt;
  return Modele{r.Texte(0), r.Texte(1), r.Texte(2), int(r.Entier(3))};
}

QString FusionnerScript(const QString& texte, const QString& prenom, const QString& nom, qint64 numSoc) {
  QString script = texte;
  Remplacer(script, QStringLiteral("#nom#"), nom);
  Remplacer(script, QStringLiteral("#prenom#"), prenom);
  Remplacer(script, QStringLiteral("#titrelong#"),
            TraitementChaines::EstPrenomFeminin(prenom) ? QStringLiteral("madame") : QStringLiteral("monsieur"));
  // The contact's tokens are replaced first, so the general merge receives a text that already
  // holds them.
  return FusionDocuments::FusionnerHtml(script, qint32(numSoc), -1, 0);
}

QString EcrireApercu(const QString& texte) {
  const QString dossier = Chemins::DossierTemporairePrive();
  if (dossier.isEmpty()) return QString();
  // The name is fixed, so each preview replaces the one before; an empty path tells the caller
  // that there is nothing to open.
  const QString chemin = QDir(dossier).filePath(QStringLiteral("TempQuorvel.html"));
  QFile::remove(chemin);
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly) ||
      fichier.write((Systeme::EncoderEntites(texte) + QStringLiteral("\r\n")).toUtf8()) < 0) {
    Logs::LogErreur(QStringLiteral("Modele_Click"), 0, QStringLiteral("Aperçu non écrit : ") + fichier.errorString());
    return QString();
  }
  return chemin;
}

bool AvertirCadres(const QString& texte, const QString& typeModele) {
  // The text is put in capitals first, so the style is found however it was typed.
  return CampagnesStore::ValeurCompte(typeModele) == 1 && texte.toUpper().contains(QStringLiteral("PADDING-BOTTOM"));
}

}  // namespace ModelesCampagne
