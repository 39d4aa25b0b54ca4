#include "reporting/ModImpression.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Droits.h"
#include "core/Fichiers.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/SocietesVisibles.h"
#include "core/Traduction.h"

#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <optional>
#include <sqlite3.h>

namespace {

QString Cellule(const QVariant& valeur) { return valeur.isNull() ? QString() : valeur.toString().toHtmlEscaped(); }

QString Ligne(const QStringList& cellules, QStringView balise) {
  QString ligne = QStringLiteral("<tr>");
  for (const QString& cellule : cellules) ligne += QStringLiteral("<%1>%2</%1>").arg(balise, cellule);
  return ligne + QStringLiteral("</tr>\n");
}

// Every row of the query as a table, under the given headings or else the
// column names; nothing, after telling the user, when it cannot be read.
std::optional<QString> Tableau(const QString& requete, QVariantList parametres, const QStringList& entetes = {}) {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) {
    AfficherMessage(QStringLiteral("La base de données n'est pas accessible : impression impossible."), 0);
    return std::nullopt;
  }
  const SocietesVisibles restriction(*base);
  Enregistrements lignes = base->OuvrirEnregistrements(requete, parametres);
  QStringList titres = entetes;
  if (titres.isEmpty())
    for (int i = 0; i < lignes.NombreChamps(); ++i) titres << lignes.NomChamp(i).toHtmlEscaped();
  QString table = QStringLiteral("<table>\n") + Ligne(titres, u"th");
  for (; !lignes.EstFin(); lignes.Suivant()) {
    QStringList cellules;
    for (int i = 0; i < lignes.NombreChamps(); ++i) cellules << Cellule(lignes.Champ(i));
    table += Ligne(cellules, u"td");
  }
  if (lignes.Erreur().EstErreur()) {
    AfficherMessage(QStringLiteral("Le résultat ne peut pas être imprimé : ") + lignes.Erreur().description, 0);
    return std::nullopt;
  }
  return table + QStringLiteral("</table>\n");
}

// Writes the page into a new file of the temporary folder and opens it; its
// path, empty when it could not be written.
QString Publier(const QString& titre, const QString& corps) {
  const QString entete = Traduire(titre).toHtmlEscaped();
  const QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                      "<style>body{font-family:Arial,sans-serif;font-size:10pt}"
                                      "table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 6px}"
                                      "th{background:#ddd}</style></head>\n<body><h2>%1</h2>\n")
                           .arg(entete) +
                       corps + QStringLiteral("</body></html>\n");
  const std::optional<Fichiers::NomTemporaire> nom = Fichiers::FichierTemp(QStringLiteral("html"));
  QSaveFile fichier(nom ? nom->Chemin() : QString());
  if (!nom || !fichier.open(QIODevice::WriteOnly) || fichier.write(page.toUtf8()) < 0 || !fichier.commit()) {
    AfficherMessage(QStringLiteral("La page d'impression ne peut pas être écrite dans le dossier temporaire."), 0);
    return QString();
  }
  LanceurCourant().OuvrirAvecBureau(nom->Chemin());
  return nom->Chemin();
}

QStringList Entetes(std::initializer_list<const char*> textes) {
  QStringList entetes;
  for (const char* texte : textes) entetes << QString::fromUtf8(texte).toHtmlEscaped();
  return entetes;
}

}  // namespace

QString ImprimerResultat(const QString& titre, const QString& requete) { return ImprimerResultat(titre, requete, {}); }

QString ImprimerResultat(const QString& titre, const QString& requete, const QVariantList& parametres) {
  const std::optional<QString> table = Tableau(requete, parametres);
  return table ? Publier(titre, *table) : QString();
}

bool ImprimerListeSocietes(const QString& titre, const QString& clause) {
  const std::optional<QString> table =
      Tableau(QStringLiteral("SELECT Categorie, RaisonSociale, Adresse1, CP, Ville, NomContact, Telephone FROM Societes ") +
                  clause + QStringLiteral(" ORDER BY Categorie, RaisonSociale"),
              {}, Entetes({"Catégorie", "Raison sociale", "Adresse", "CP", "Ville", "Contact", "Téléphone"}));
  return table && !Publier(titre, *table).isEmpty();
}

bool ImprimerDossierSociete(int numSoc) {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const QString nom = base->Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {numSoc}).valeur.toString();
  const std::optional<QString> societe = Tableau(
      QStringLiteral("SELECT Adresse1, Adresse2, CP, Ville, Pays, Telephone, Email, Categorie FROM Societes WHERE Num = ?"),
      {numSoc}, Entetes({"Adresse", "Complément", "CP", "Ville", "Pays", "Téléphone", "E-mail", "Catégorie"}));
  if (!societe) return false;
  const std::optional<QString> contacts = Tableau(
      QStringLiteral("SELECT Prenom, Nom, Fonction, Email, Telephone, Mobile FROM Contacts WHERE NumSoc = ? ORDER BY Num"),
      {numSoc}, Entetes({"Prénom", "Nom", "Fonction", "E-mail", "Téléphone", "Mobile"}));
  if (!contacts) return false;
  return !Publier(nom, *societe + QStringLiteral("<h3>Contacts</h3>\n") + *contacts).isEmpty();
}

bool ImprimerEvt(int numEvt) {
  const std::optional<QString> table = Tableau(
      QStringLiteral("SELECT s.RaisonSociale, e.DateEvenement, e.Utilisateur, e.Detail FROM Evenements e "
                     "LEFT JOIN Societes s ON s.Num = e.NumSoc WHERE e.Num = ?"),
      {numEvt}, Entetes({"Société", "Date", "Utilisateur", "Détail"}));
  return table && !Publier(QStringLiteral("Évènement"), *table).isEmpty();
}
