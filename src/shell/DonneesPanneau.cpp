/*
 * Runs the quick panel's queries and copies the rows into plain structs and lists, so callers get
 * no open result to manage. The list readers share one pattern: open, walk until EstFin, close,
 * return. ActionsDuJour adds a second pass that goes through RaisonSociale for the company names.
 * Days, users and numbers are bound as parameters, so the SQL text stays constant.
 */
#include "shell/DonneesPanneau.h"

#include "core/Base.h"
#include "core/Dates.h"

namespace DonneesPanneau {

QList<ActionDuJour> ActionsDuJour(Base& base, const QDate& jour, const QString& utilisateur) {
  QList<ActionDuJour> actions;
  {
    // The range is half open: for 10 March it takes events from 10 March up to but not including
    // 11 March, whatever their hour.
    Enregistrements lignes = base.OuvrirEnregistrements(
        QStringLiteral("SELECT * FROM Evenements WHERE DateEvenement >= ? AND DateEvenement < ? "
                       "AND (Utilisateur = ? OR Utilisateur = 'Tous') AND DateEvenement > DateCreationEvt "
                       "ORDER BY DateEvenement"),
        {Dates::DateSQL(jour), Dates::DateSQL(jour.addDays(1)), utilisateur});
    // Company numbers wait here in row order, so societes[i] belongs to actions[i] and both lists
    // must grow together. The names are looked up only after lignes is closed, so this result is
    // not open while RaisonSociale runs its own query.
    QList<QVariant> societes;
    for (; !lignes.EstFin(); lignes.Suivant()) {
      actions.append({lignes.Texte(QStringLiteral("Num")), lignes.Texte(QStringLiteral("Detail")),
                      lignes.Texte(QStringLiteral("DateEvenement")), QString()});
      societes.append(lignes.Champ(QStringLiteral("NumSoc")));
    }
    lignes.Fermer();
    for (qsizetype i = 0; i < actions.size(); ++i) actions[i].societe = RaisonSociale(base, societes.at(i));
  }
  return actions;
}

std::optional<Message> LireMessage(Base& base, int numero) {
  Enregistrements message = base.OuvrirEnregistrements(QStringLiteral("SELECT * FROM Messages WHERE Num = ?"), {numero});
  // No row gives nullopt, which callers can tell apart from a message whose texts are empty.
  if (message.EstFin()) return std::nullopt;
  Message lu{message.Texte(QStringLiteral("Contenu")),           message.Texte(QStringLiteral("nomExpediteur")),
             message.Texte(QStringLiteral("EmailExpediteur")),   message.Texte(QStringLiteral("NomDestinataire")),
             message.Texte(QStringLiteral("EmailDestinataire")), message.Texte(QStringLiteral("Sujet")),
             message.Texte(QStringLiteral("NumSoc"))};
  message.Fermer();
  return lu;
}

QStringList NomsModeles(Base& base) {
  QStringList noms;
  Enregistrements modeles = base.OuvrirEnregistrements(
      QStringLiteral("SELECT NomModele FROM Modeles WHERE coalesce(NomModele, '') <> '' ORDER BY NomModele"));
  for (; !modeles.EstFin(); modeles.Suivant()) noms << modeles.Texte(QStringLiteral("NomModele"));
  modeles.Fermer();
  return noms;
}

QList<Lien> LiensSociete(Base& base) {
  QList<Lien> liens;
  // Keeps the rows whose address contains the literal text RaisonSociale.
  Enregistrements lignes = base.OuvrirEnregistrements(QStringLiteral("SELECT * FROM Liens WHERE Lien LIKE '%RaisonSociale%'"));
  for (; !lignes.EstFin(); lignes.Suivant())
    liens.append({lignes.Texte(QStringLiteral("TitreLien")), lignes.Texte(QStringLiteral("Lien"))});
  lignes.Fermer();
  return liens;
}

QVariant SocieteDeLEvenement(Base& base, int numEvenement) {
  return base.Valeur(QStringLiteral("SELECT NumSoc FROM Evenements WHERE Num = ?"), {numEvenement}).valeur;
}

QString RaisonSociale(Base& base, const QVariant& numSoc) {
  return base.Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {numSoc}).valeur.toString();
}

}  // namespace DonneesPanneau
