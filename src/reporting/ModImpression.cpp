#include "reporting/ModImpression.h"

#include "core/BaseDonnees.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "platform/Environnement.h"

#include <QSaveFile>
#include <QStringList>

namespace {

QString Cellules(const QStringList& textes, const char* balise) {
  QString ligne = QStringLiteral("<tr>");
  const QString b = QString::fromLatin1(balise);
  for (const QString& texte : textes) ligne += u'<' + b + u'>' + texte.toHtmlEscaped() + QStringLiteral("</") + b + u'>';
  return ligne + QStringLiteral("</tr>\n");
}

bool Publier(const QString& nomFichier, const QString& titre, const QString& corps) {
  const QString chemin = Environnement::Temp() + u'/' + nomFichier;
  QSaveFile fichier(chemin);
  const QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + titre.toHtmlEscaped() +
                       QStringLiteral("</title></head><body style=\"font-family:arial\"><h2>") + titre.toHtmlEscaped() +
                       QStringLiteral("</h2>\n") + corps + QStringLiteral("</body></html>\n");
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(page.toUtf8()) < 0 || !fichier.commit()) {
    AfficherMessage(QStringLiteral("La page d'impression n'a pas pu être écrite dans le dossier temporaire."), 0);
    return false;
  }
  LanceurCourant().OuvrirAvecBureau(chemin);
  return true;
}

// Every row of the query as a table under its column names.
std::optional<QString> Tableau(const QString& requete, const QVariantList& parametres, const QStringList& entetes) {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return std::nullopt;
  Enregistrements lignes = base->OuvrirEnregistrements(requete, parametres);
  if (lignes.Erreur().EstErreur()) {
    AfficherMessage(QStringLiteral("La liste ne peut pas être imprimée : ") + lignes.Erreur().description, 0);
    return std::nullopt;
  }
  QString table = QStringLiteral("<table border=1 cellspacing=0 cellpadding=3>\n") + Cellules(entetes, "th");
  for (; !lignes.EstFin(); lignes.Suivant()) {
    QStringList textes;
    for (int i = 0; i < lignes.NombreChamps(); ++i) textes << lignes.Champ(i).toString();
    table += Cellules(textes, "td");
  }
  return table + QStringLiteral("</table>\n");
}

}  // namespace

bool ImprimerListeSocietes(const QString& titre, const QString& clause) {
  const std::optional<QString> table =
      Tableau(QStringLiteral("SELECT Categorie, RaisonSociale, Adresse1, CP, Ville, NomContact, Telephone FROM Societes ") +
                  clause + QStringLiteral(" ORDER BY Categorie, RaisonSociale"),
              {}, {"Catégorie", "Raison sociale", "Adresse", "CP", "Ville", "Contact", "Téléphone"});
  return table && Publier(QStringLiteral("ListeSocietes.html"), titre, *table);
}

bool ImprimerDossierSociete(int numSoc) {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const QString nom = base->Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {numSoc}).toString();
  const std::optional<QString> societe = Tableau(
      QStringLiteral("SELECT Adresse1, Adresse2, CP, Ville, Pays, Telephone, Email, Categorie FROM Societes WHERE Num = ?"),
      {numSoc}, {"Adresse", "Complément", "CP", "Ville", "Pays", "Téléphone", "E-mail", "Catégorie"});
  if (!societe) return false;
  const std::optional<QString> contacts = Tableau(
      QStringLiteral("SELECT Prenom, Nom, Fonction, Email, Telephone, Mobile FROM Contacts WHERE NumSoc = ? ORDER BY Num"),
      {numSoc}, {"Prénom", "Nom", "Fonction", "E-mail", "Téléphone", "Mobile"});
  if (!contacts) return false;
  return Publier(QStringLiteral("DossierSociete.html"), nom, *societe + QStringLiteral("<h3>Contacts</h3>\n") + *contacts);
}

bool ImprimerEvt(int numEvt) {
  const std::optional<QString> table = Tableau(
      QStringLiteral("SELECT s.RaisonSociale, e.DateEvenement, e.Utilisateur, e.Detail FROM Evenements e "
                     "LEFT JOIN Societes s ON s.Num = e.NumSoc WHERE e.Num = ?"),
      {numEvt}, {"Société", "Date", "Utilisateur", "Détail"});
  return table && Publier(QStringLiteral("Evenement.html"), QStringLiteral("Évènement"), *table);
}
