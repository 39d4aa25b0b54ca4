/*
 * Turns the contacts of companies into vCard text and saves it. Fiches reads one row per contact
 * joined to its company, Ecrire turns each row into a block of properties, and EcrireFichier puts
 * the result on disk. Property values are escaped before they reach AjouterLigne, which only folds
 * and ends the line.
 */
#include "companies/ExportVCard.h"

#include "core/Base.h"
#include "core/ModTelephone.h"

#include <QSaveFile>

namespace {

constexpr int kOctetsParLigne = 75;

// The order of the replacements matters. Backslashes are doubled first, otherwise those added for
// ";" and "," would be doubled too; CR LF goes before the lone characters, otherwise one line end
// would give two "\n". So a;b\c becomes a\;b\\c.
QString Echapper(QString valeur) {
  valeur.replace(u'\\', QStringLiteral("\\\\"))
      .replace(u';', QStringLiteral("\\;"))
      .replace(u',', QStringLiteral("\\,"))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\\n"))
      .replace(u'\n', QStringLiteral("\\n"))
      .replace(u'\r', QStringLiteral("\\n"));
  return valeur;
}

// Each part is escaped before the join, so the only bare semicolons left are the separators. An
// empty part still takes its place, which readers of N and ADR count on.
QString Composee(std::initializer_list<QString> parties) {
  QStringList echappees;
  for (const QString& partie : parties) echappees << Echapper(partie);
  return echappees.join(u';');
}

// The line in UTF-8, cut into pieces of at most 75 octets that never split a
// character; every piece after the first starts with a blank.
void AjouterLigne(QByteArray& sortie, const QString& nom, const QString& valeur) {
  const QByteArray ligne = (nom + u':' + valeur).toUtf8();
  qsizetype debut = 0;
  int limite = kOctetsParLigne;
  // The loop runs only while more than limite octets remain, so the octet at fin exists. A plain
  // ASCII line of 200 octets comes out as 75, 74 and 51.
  while (ligne.size() - debut > limite) {
    qsizetype fin = debut + limite;
    while (fin > debut && (static_cast<unsigned char>(ligne.at(fin)) & 0xC0) == 0x80) --fin;
    sortie += ligne.mid(debut, fin - debut) + "\r\n ";
    debut = fin;
    // The blank that opens a continued line counts among its 75 octets.
    limite = kOctetsParLigne - 1;
  }
  sortie += ligne.mid(debut) + "\r\n";
}

}  // namespace

namespace ExportVCard {

QByteArray Ecrire(const QList<FicheVCard>& fiches) {
  QByteArray sortie;
  for (const FicheVCard& fiche : fiches) {
    AjouterLigne(sortie, QStringLiteral("BEGIN"), QStringLiteral("VCARD"));
    AjouterLigne(sortie, QStringLiteral("VERSION"), QStringLiteral("3.0"));
    AjouterLigne(sortie, QStringLiteral("N"), Composee({fiche.nom, fiche.prenom, QString(), fiche.titre, QString()}));
    QString affiche = QString(fiche.prenom + u' ' + fiche.nom).trimmed();
    // A contact with neither first name nor name is displayed under its company's name.
    if (affiche.isEmpty()) affiche = fiche.societe;
    AjouterLigne(sortie, QStringLiteral("FN"), Echapper(affiche));
    if (!fiche.societe.isEmpty() || !fiche.service.isEmpty())
      AjouterLigne(sortie, QStringLiteral("ORG"),
                   fiche.service.isEmpty() ? Echapper(fiche.societe) : Composee({fiche.societe, fiche.service}));
    if (!fiche.fonction.isEmpty()) AjouterLigne(sortie, QStringLiteral("TITLE"), Echapper(fiche.fonction));
    if (!fiche.telephone.isEmpty()) AjouterLigne(sortie, QStringLiteral("TEL;TYPE=WORK,VOICE"), Echapper(fiche.telephone));
    if (!fiche.mobile.isEmpty()) AjouterLigne(sortie, QStringLiteral("TEL;TYPE=CELL"), Echapper(fiche.mobile));
    if (!fiche.email.isEmpty()) AjouterLigne(sortie, QStringLiteral("EMAIL;TYPE=INTERNET"), Echapper(fiche.email));
    QString rue = fiche.adresse1;
    // This line feed leaves Composee as "\n", so both address lines stay in the one street part.
    if (!fiche.adresse2.isEmpty()) rue += (rue.isEmpty() ? QString() : QStringLiteral("\n")) + fiche.adresse2;
    if (!rue.isEmpty() || !fiche.cp.isEmpty() || !fiche.ville.isEmpty() || !fiche.pays.isEmpty())
      AjouterLigne(sortie, QStringLiteral("ADR;TYPE=WORK"),
                   Composee({QString(), QString(), rue, fiche.ville, QString(), fiche.cp, fiche.pays}));
    if (!fiche.remarques.isEmpty()) AjouterLigne(sortie, QStringLiteral("NOTE"), Echapper(fiche.remarques));
    AjouterLigne(sortie, QStringLiteral("END"), QStringLiteral("VCARD"));
  }
  return sortie;
}

QList<FicheVCard> Fiches(Base& base, const QList<qint64>& societes) {
  QList<FicheVCard> fiches;
  // One query per company keeps the order of the list; a company listed twice gives its contacts
  // twice.
  for (qint64 societe : societes) {
    Enregistrements lignes = base.OuvrirEnregistrements(
        QStringLiteral("SELECT c.Num, c.Titre, c.Nom, c.Prenom, c.Fonction, c.Service, c.Email, c.Telephone, c.Mobile, "
                       "c.Remarques, s.RaisonSociale, s.Adresse1, s.Adresse2, s.CP, s.Ville, s.Pays "
                       "FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc WHERE c.NumSoc = ? ORDER BY c.Num"),
        {societe});
    for (; !lignes.EstFin(); lignes.Suivant()) {
      FicheVCard fiche;
      // Fills only the contact part of the card; the company's fields and the remarks are read one
      // by one below.
      static_cast<ContactCarte&>(fiche) = ContactCarte::Lire(lignes);
      fiche.telephone = FormaterNumero(fiche.telephone, 5);
      fiche.mobile = FormaterNumero(fiche.mobile, 5);
      fiche.remarques = lignes.Texte(QStringLiteral("Remarques"));
      fiche.societe = lignes.Texte(QStringLiteral("RaisonSociale"));
      fiche.adresse1 = lignes.Texte(QStringLiteral("Adresse1"));
      fiche.adresse2 = lignes.Texte(QStringLiteral("Adresse2"));
      fiche.cp = lignes.Texte(QStringLiteral("CP"));
      fiche.ville = lignes.Texte(QStringLiteral("Ville"));
      fiche.pays = lignes.Texte(QStringLiteral("Pays"));
      fiches << fiche;
    }
  }
  return fiches;
}

bool EcrireFichier(const QString& chemin, const QList<FicheVCard>& fiches) {
  QSaveFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  // The result is not tested here: after a failed write, QSaveFile's commit answers false and
  // leaves the former file in place.
  fichier.write(Ecrire(fiches));
  return fichier.commit();
}

}  // namespace ExportVCard
