/*
 * Loads and saves the program's settings, kept as "key=value" lines in the Parametres column of
 * Utilisateurs: one shared row, and one row per session name and workstation. Loading reads the
 * shared row, then the personal one, then fills gaps from an identity file and defaults, and ends
 * by keeping a snapshot of both groups. Saving compares the current texts with those snapshots;
 * the shared row is merged with what other workstations stored, the personal row is replaced
 * whole. Secrets are protected on the way to the table, and those that cannot be opened here are
 * carried over in their stored form.
 */
#include "core/Parametres.h"

#include "core/Notificateur.h"

#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/Droits.h"
#include "core/Ecrans.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "core/ProtectionParametres.h"
#include "core/TraitementChaines.h"
#include "platform/Environnement.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The model's part the explicit keys and the snapshots live in.
EtatParametres& Etat() { return Contexte::Parametres(); }

const QString kFinLigne = QStringLiteral("\r\n");
// Stands for a line break inside a stored value, since a real one would end the "key=value" line.
const QString kParagraphe = QStringLiteral("§");
// Separates the elements of a calendar list and the five parts of the Google token.
const QString kSeparateurListe = QStringLiteral(";;;");
// The UserName that marks the shared row.
const QString kSysteme = QStringLiteral("Systeme");
const QString kMessageEchec = QStringLiteral("Problème lors de l'enregistrement des paramètres");
const QString kMessageLecture = QStringLiteral("Les paramètres ne peuvent pas être lus dans la base de données : ");
// Stored in the row of a user seen for the first time; kDroitsMinimum is used in memory when the
// rights read are too short.
const QString kDroitsNouvelUtilisateur = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;");
const QString kDroitsMinimum = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;");

// Tells LireCleExplicite which row a line comes from, as some keys count from one of the two only.
enum class Rangee { Partagee, Personnelle };

// Values kept protected in the stored texts: the passwords, the SMS gateway
// address (it carries the gateway account's key), and the calendar
// tokens, which open the user's calendar as well as a password would, and
// the image host's password.
const char* const kSecrets[] = {"MotDePasse", "MotDePasseOut", "GooglePass", "GTokenAccess", "UrlSMS",
                                "FtpImagesMotDePasse", "OutlookDavMotDePasse"};

bool EstSecret(const QString& cle) {
  // The case must match here, whereas the unreadable values are indexed in lower case.
  return std::any_of(std::begin(kSecrets), std::end(kSecrets), [&](const char* s) { return cle == QLatin1String(s); });
}

struct Ligne {
  QString cle;
  QString valeur;  // as stored: "§" for line breaks
};

std::optional<Ligne> DecouperLigne(const QString& ligne) {
  // The cut is at the first "=", so a value may hold others: "Cle=a=b" gives the key "Cle" and the
  // value "a=b". A line without "=" is dropped, which covers the blank ones.
  const qsizetype egal = ligne.indexOf(u'=');
  if (ligne.isEmpty() || egal < 0) return std::nullopt;
  return Ligne{ligne.left(egal), ligne.mid(egal + 1)};
}

QList<Ligne> Lignes(const QString& texte) {
  QList<Ligne> lignes;
  for (const QString& brute : texte.split(kFinLigne)) {
    if (auto ligne = DecouperLigne(brute)) lignes.append(*ligne);
  }
  return lignes;
}

QString Assembler(const QList<Ligne>& lignes) {
  QString texte;
  // The reverse of Lignes; the last line too ends with a break, so more lines can be appended
  // directly.
  for (const Ligne& l : lignes) texte += l.cle + u'=' + l.valeur + kFinLigne;
  return texte;
}

// The key of a secret as the settings write it, from its lower-case form.
QString NomSecret(const QString& minuscule) {
  for (const char* cle : kSecrets) {
    if (minuscule.compare(QLatin1String(cle), Qt::CaseInsensitive) == 0) return QLatin1String(cle);
  }
  return minuscule;
}

// Protected values of a row that this workstation cannot open (the key file
// missing, damaged or another one): by key in lower case, the stored form.
// They are written back as they are stored, never as the empty text the
// screens show for them, so that putting the right key back recovers them.
using Illisibles = QHash<QString, QString>;

Illisibles& IllisiblesPersonnels() {
  // Filled when the personal row is loaded and read when it is saved. Those of the shared row are
  // worked out again at each save from the row as it then stands.
  static Illisibles illisibles;
  return illisibles;
}

// The protected values of a stored text that cannot be opened.
Illisibles IllisiblesDe(const QString& stocke) {
  Illisibles illisibles;
  for (const Ligne& l : Lignes(stocke)) {
    // EstProtege is asked first: a secret stored in the clear is readable and must not be listed
    // here.
    if (EstSecret(l.cle) && EstProtege(l.valeur) && !OuvrirParametre(l.valeur)) illisibles.insert(l.cle.toLower(), l.valeur);
  }
  return illisibles;
}

// The text as it goes to the table: secrets protected; nothing when a
// secret cannot be protected (it is never written in the clear).
std::optional<QString> TexteStocke(const QString& clair, const Illisibles& aGarder) {
  QString texte;
  // The kept values not met in the text yet; what is left after the walk is appended at the end.
  Illisibles restants = aGarder;
  for (const QString& brute : clair.split(kFinLigne)) {
    auto ligne = DecouperLigne(brute);
    if (ligne && EstSecret(ligne->cle)) {
      const auto garde = aGarder.constFind(ligne->cle.toLower());
      restants.remove(ligne->cle.toLower());
      // An empty secret with a kept form means that it could not be read here, not that the user
      // cleared it, so the stored form goes back. Once the user types a new value, that value is
      // protected and replaces the kept one.
      if (ligne->valeur.isEmpty() && garde != aGarder.cend()) {
        texte += ligne->cle + u'=' + garde.value();
      } else if (!ligne->valeur.isEmpty()) {
        const std::optional<QString> protege = ProtegerParametre(ligne->valeur);
        // One secret that cannot be protected gives up the whole text, so the callers write
        // nothing at all.
        if (!protege) return std::nullopt;
        texte += ligne->cle + u'=' + *protege;
      } else {
        texte += brute;
      }
    } else {
      texte += brute;
    }
    texte += kFinLigne;
  }
  // Splitting gives one piece more than there are breaks, and each piece got a break. "a=1"
  // followed by a break splits into "a=1" and "", which come out with two breaks; the last is
  // taken off again.
  texte.chop(kFinLigne.size());
  // A line this workstation no longer writes (a token it cannot read) stays.
  for (auto garde = aGarder.cbegin(); garde != aGarder.cend(); ++garde) {
    if (!restants.contains(garde.key())) continue;
    if (!texte.isEmpty() && !texte.endsWith(kFinLigne)) texte += kFinLigne;
    texte += NomSecret(garde.key()) + u'=' + garde.value() + kFinLigne;
  }
  return texte;
}

QString ValeurLue(const Ligne& ligne) {
  QString valeur = ligne.valeur;
  // Opened before the "§" are turned back: TexteDesChamps puts them in the plain text, before
  // protection.
  if (EstSecret(ligne.cle)) valeur = DeprotegerParametre(valeur);
  valeur.replace(kParagraphe, kFinLigne);
  return valeur;
}

// What the user typed a secret as, in the words of the settings' pages.
QString LibelleSecret(const QString& minuscule) {
  static const struct {
    const char* cle;
    const char* libelle;
  } libelles[] = {
      {"motdepasse", "le mot de passe de réception des messages"},
      {"motdepasseout", "le mot de passe d'envoi des messages"},
      {"googlepass", "le mot de passe Google"},
      {"gtokenaccess", "l'autorisation d'accès à l'agenda Google"},
      {"urlsms", "l'adresse de la passerelle SMS"},
      {"ftpimagesmotdepasse", "le mot de passe de l'hébergement des images"},
      {"outlookdavmotdepasse", "le mot de passe du serveur d'agendas et de contacts"},
  };
  for (const auto& l : libelles)
    if (minuscule.compare(QLatin1String(l.cle), Qt::CaseInsensitive) == 0) return QString::fromUtf8(l.libelle);
  return NomSecret(minuscule);
}

// Tells the user, once, which stored secrets cannot be read here.
void SignalerIllisibles(const Illisibles& partages, const Illisibles& personnels) {
  // Static, so a second loading in the same process stays silent.
  static bool dit = false;
  QStringList noms = partages.keys() + personnels.keys();
  if (dit || noms.isEmpty()) return;
  dit = true;
  for (QString& nom : noms) nom = LibelleSecret(nom);
  noms.sort();
  // A secret unreadable in both rows is named once.
  noms.removeDuplicates();
  Avertir(QStringLiteral("ChargerParametres"),
          QStringLiteral("Le fichier de clé des mots de passe %1 est absent ou endommagé : les valeurs suivantes ne "
                         "peuvent pas être lues et doivent être saisies à nouveau dans les paramètres : %2. Si vous "
                         "retrouvez le fichier de clé d'origine, remettez-le en place : elles sont conservées telles "
                         "qu'elles étaient enregistrées.")
              .arg(QDir::toNativeSeparators(FichierCleParametres()), noms.join(QStringLiteral(", "))));
}

std::optional<int> Entier(const QString& texte) {
  bool ok = false;
  // Text that is not entirely a number gives nothing, and the callers then leave their current
  // value untouched.
  const int valeur = texte.trimmed().toInt(&ok);
  return ok ? std::optional<int>(valeur) : std::nullopt;
}

// Dates of the settings texts: day/month/year, a blank, hh:mm:ss; the date is
// left out on day zero, the time at midnight.
QString TexteDateHeure(const QDateTime& instant) {
  if (!instant.isValid()) return QString();
  QStringList parties;
  // Day zero is 30 December 1899. That day at midnight has neither part and gives an empty text,
  // while 5 March 2024 at 14:30 gives "05/03/2024 14:30:00".
  if (instant.date() != QDate(1899, 12, 30)) parties << instant.date().toString(QStringLiteral("dd/MM/yyyy"));
  if (instant.time() != QTime(0, 0)) parties << instant.time().toString(QStringLiteral("HH:mm:ss"));
  return parties.join(u' ');
}

void AjouterElements(QStringList& liste, const QString& valeur) {
  // Splitting an empty text would add one empty element to the list.
  if (valeur.isEmpty()) return;
  // Added to what the list already holds, without replacing it.
  liste.append(valeur.split(kSeparateurListe));
}

void LireJetons(const QString& valeur) {
  const QStringList parties = valeur.split(kSeparateurListe);
  // In the order in which TexteJetons joins them; the two must change together. The third place is
  // null because the expiry is a date and is read apart.
  QString* textes[] = {&Etat().jeton.acces, &Etat().jeton.rafraichissement, nullptr, &Etat().jeton.type,
                       &Etat().jeton.complement};
  // A shorter text leaves the missing parts as they were.
  for (int i = 0; i < 5 && i < parties.size(); ++i) {
    if (i == 2) {
      if (auto instant = Dates::LireDate(parties.at(i))) Etat().jeton.expiration = *instant;
    } else {
      *textes[i] = parties.at(i);
    }
  }
}

QString TexteJetons() {
  return QStringList{Etat().jeton.acces, Etat().jeton.rafraichissement, TexteDateHeure(Etat().jeton.expiration),
                     Etat().jeton.type, Etat().jeton.complement}
      .join(kSeparateurListe);
}

// An explicit key goes to its holder; false when the key is not one of those
// accepted from this row.
bool LireCleExplicite(const QString& cle, const QString& valeur, Rangee rangee) {
  // A key that belongs here but does not count from this row still answers true, so that LireTexte
  // does not go on to look for a field of that name.
  const bool personnelle = rangee == Rangee::Personnelle;
  auto entier = [&](int& cible) {
    if (auto v = Entier(valeur)) cible = *v;
  };
  if (cle == u"FinDeci") {
    if (personnelle) return true;  // accepted from the shared row only
    entier(Principale::FinDeci);
  } else if (cle == u"EnvoiDirectOutlook") {
    entier(Etat().envoiDirectOutlook);
  } else if (cle == u"Pop3SSL") {
    // Any number but 0 switches it on; the value written is -1.
    if (auto v = Entier(valeur)) Etat().sslPop3 = *v != 0;
  } else if (cle == u"Pop3Clair") {
    if (auto v = Entier(valeur)) Etat().pop3Clair = *v != 0;
  } else if (cle == u"GoogleUsername") {
    Etat().compteGoogle = valeur;
  } else if (cle == u"GoogleAgenda") {
    Etat().googleAgenda = valeur;
  } else if (cle == u"AgendaId") {
    Etat().agendaId = valeur;
  } else if (cle == u"ListeAgenda") {
    AjouterElements(Etat().listeAgenda, valeur);
  } else if (cle == u"ListeAgendasIds") {
    AjouterElements(Etat().listeAgendasIds, valeur);
  } else if (cle == u"GTokenAccess") {
    LireJetons(valeur);
  } else if (cle == u"SyncContMSO") {
    entier(Etat().syncContMSO);
  } else if (cle == u"LastSyncContMSO") {
    // The date of the last synchronisation counts from the personal row only; in the shared row it
    // is passed over.
    if (!personnelle) return true;
    if (auto instant = Dates::LireDate(valeur)) Etat().lastSyncContMSO = *instant;
  } else if (cle == u"MailCheckStart") {
    entier(Principale::MailCheckStart);
  } else if (cle == u"MonNom") {
    if (personnelle) Etat().monNom = valeur;
  } else if (cle == u"MonPrenom") {
    if (personnelle) Etat().monPrenom = valeur;
  } else {
    // Not an explicit key: LireTexte tries it as a field of the groups.
    return false;
  }
  return true;
}

void LireChamp(const QString& cle, const QString& valeur) {
  ChampParametre* champ = Principale::Champ(cle);
  // A key that no field bears is ignored.
  if (!champ) return;
  if (champ->genre == GenreChamp::Texte) {
    // A check state is taken from 0 to 2 only; with "3" or "oui" the field keeps the state it had.
    champ->texte = valeur;
  } else if (auto v = Entier(valeur); v && *v >= 0 && *v <= 2) {
    champ->coche = *v;
  }
}

void LireTexte(const QString& texte, Rangee rangee) {
  for (const Ligne& ligne : Lignes(texte)) {
    // The value is opened and its line breaks restored before it is handed on, so both readers
    // work on plain text.
    const QString valeur = ValeurLue(ligne);
    if (!LireCleExplicite(ligne.cle, valeur, rangee)) LireChamp(ligne.cle, valeur);
  }
}

// A write of the settings that failed: the layer logged it; the user is told,
// unless the database is read-only, which was said once when it opened.
void SignalerEchecEcriture(const Base& base) {
  // A read-only base refuses each write; without this test each of them would bring up the message
  // again.
  if (base.EstLectureSeule()) return;
  Avertir(QStringLiteral("Parametres"), kMessageEchec + QStringLiteral(" : ") + base.DerniereErreur().description);
}

void AjouterRangee(Base& base, const QVariantList& valeurs) {
  const QString maintenant = Horloge::MaintenantTexteBase();
  const QString aujourdhui = Horloge::TexteBase(QDateTime(Horloge::Aujourdhui(), QTime(0, 0)));
  QVariantList parametres = valeurs;
  // These fill the last two places of the INSERT, DateConnexion (today at midnight) and DtMAJ
  // (now). The caller gives the first four in the order UserName, Utilisateur, ComputerName,
  // Droits.
  parametres << aujourdhui << maintenant;
  if (!base.Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, Utilisateur, ComputerName, Droits, Parametres, "
                                    "DateConnexion, DtMAJ) VALUES (?, ?, ?, ?, '', ?, ?)"),
                     parametres))
    SignalerEchecEcriture(base);
}

// False when the row could not be read: a row that is merely busy is not
// missing, and none is added in its place.
bool ChargerRangeePartagee(Base& base, Illisibles* illisibles) {
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = ? ORDER BY Num"), {kSysteme});
  // Tested before EstFin: a failed read has no rows either, and would otherwise be taken for a
  // missing row.
  if (e.Erreur().EstErreur()) return false;
  if (!e.EstFin()) {
    const QString texte = e.Texte(QStringLiteral("Parametres"));
    // The text is copied out before the reading is closed.
    e.Fermer();
    *illisibles = IllisiblesDe(texte);
    if (!texte.isEmpty()) LireTexte(texte, Rangee::Partagee);
    return true;
  }
  e.Fermer();
  // No shared row yet: an empty one is added, and the fields keep the values they have.
  AjouterRangee(base, {kSysteme, kSysteme, QString(), QString()});
  return true;
}

bool ChargerRangeePersonnelle(Base& base) {
  const QString nomSession = Environnement::UserName();
  const QString poste = Environnement::ComputerName();
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Parametres, Droits, Utilisateur FROM Utilisateurs WHERE UserName = ? AND "
                     "ComputerName = ? ORDER BY Num"),
      {nomSession, poste});
  if (e.Erreur().EstErreur()) return false;
  if (e.EstFin()) {
    e.Fermer();
    // The new row starts with an empty Parametres text, so there is nothing to read back; only the
    // user name is set, from the session.
    AjouterRangee(base, {nomSession, nomSession, poste, kDroitsNouvelUtilisateur});
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), nomSession);
    return true;
  }
  const qint64 num = e.Entier(QStringLiteral("Num"));
  const QString texte = e.Texte(QStringLiteral("Parametres"));
  const QString droits = e.Texte(QStringLiteral("Droits"));
  const QString utilisateur = e.Texte(QStringLiteral("Utilisateur"));
  e.Fermer();
  // Kept for the whole session: EnregistrerRangeePersonnelle needs these stored forms to write
  // them back.
  IllisiblesPersonnels() = IllisiblesDe(texte);
  if (!texte.isEmpty()) {
    LireTexte(texte, Rangee::Personnelle);
    // The connection date is updated only when the row holds settings.
    if (!base.Executer(QStringLiteral("UPDATE Utilisateurs SET DateConnexion = ? WHERE Num = ?"),
                       {Horloge::MaintenantTexteBase(), num}))
      SignalerEchecEcriture(base);
  }
  Principale::Droits = droits;
  // Set after LireTexte, so the column wins over an Utilisateur line in the settings text.
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), utilisateur);
  return true;
}

void LireFichierIdentite() {
  const QString fichier = Chemins::FichierTemporaire(QStringLiteral("IdentBX.txt"));
  // The file serves only while the user has no address of their own, so it does not overwrite
  // settings already entered.
  if (!QFileInfo::exists(fichier) || !Principale::Perso.Texte(QStringLiteral("MonEmail")).isEmpty()) return;
  const QString texte = Fichiers::LireFichier(fichier);
  GroupeParametres& perso = Principale::Perso;
  // The text is a chain of pairs, such as "Societe=X&Nom=Y". A piece without "=" is skipped.
  for (const QString& paire : texte.split(u'&')) {
    const QStringList morceaux = paire.split(u'=');
    if (morceaux.size() < 2) continue;
    const QString& cle = morceaux.at(0);
    const QString& valeur = morceaux.at(1);
    if (cle == u"Societe") {
      Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), valeur);
    } else if (cle == u"Telephone") {
      Principale::Public.DefinirTexte(QStringLiteral("Telephone"), valeur);
    } else if (cle == u"Nom") {
      perso.DefinirTexte(QStringLiteral("MaSignature"), valeur);
    } else if (cle == u"Fonction") {
      // Added below the signature as it stands, while Nom replaces it: the name has to come first
      // in the file. "Nom=A&Fonction=B" gives A and B on two lines.
      perso.DefinirTexte(QStringLiteral("MaSignature"),
                         perso.Texte(QStringLiteral("MaSignature")) + kFinLigne + valeur + kFinLigne);
    } else if (cle == u"Courriel") {
      perso.DefinirTexte(QStringLiteral("MonEmail"), valeur);
      Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), valeur);
    }
  }
}

void Cocher(std::initializer_list<std::pair<const char*, bool>> entrees) {
  // Each entry is set either way, so the mark of an earlier choice is cleared.
  for (const auto& [nom, coche] : entrees) Principale::Menus[QString::fromLatin1(nom)].coche = coche;
}

void AppliquerValeursParDefaut() {
  GroupeParametres& perso = Principale::Perso;
  // Runs after the rows and the identity file are read, so a default only fills what they left
  // empty or at zero.
  if (perso.Texte(QStringLiteral("Utilisateur")).isEmpty())
    perso.DefinirTexte(QStringLiteral("Utilisateur"), Environnement::UserName());

  if (TraitementChaines::ValeurEnTete(perso.Texte(QStringLiteral("JoursAlertes"))) == 0)
    perso.DefinirTexte(QStringLiteral("JoursAlertes"), QStringLiteral("30"));
  const QString alertes = perso.Texte(QStringLiteral("JoursAlertes"));
  Cocher({{"MenuSY1", alertes == u"0"}, {"MenuSY5", alertes == u"5"}, {"MenuSY30", alertes == u"30"},
          {"MenuSY100", alertes == u"999"}});

  if (TraitementChaines::ValeurEnTete(perso.Texte(QStringLiteral("JoursMails"))) == 0)
    perso.DefinirTexte(QStringLiteral("JoursMails"), QStringLiteral("5"));
  const QString mails = perso.Texte(QStringLiteral("JoursMails"));
  // A number of days without an entry of its own, such as 3, leaves all three unchecked.
  Cocher({{"MenuMR1", mails == u"1"}, {"MenuMR2", mails == u"2"}, {"MenuMR5", mails == u"5"}});
}

// False when walking the table failed: the loading stops there.
bool ChargerListeUtilisateurs(Base& base) {
  Principale::ListeUtilisateurs.clear();
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT DISTINCT Utilisateur FROM Utilisateurs ORDER BY Utilisateur"));
  for (; !e.EstFin(); e.Suivant()) {
    if (!e.EstNul(QStringLiteral("Utilisateur"))) Principale::ListeUtilisateurs << e.Texte(QStringLiteral("Utilisateur"));
  }
  // A failure also ends the walk, so it is looked for after the loop; the list may then be
  // incomplete.
  if (e.Erreur().EstErreur()) return false;
  // Compared as normalised keys: a user already listed with other capitals or accents is not added
  // again.
  const QString cle = TraitementChaines::NormaliserTexte(Principale::Utilisateur());
  for (const QString& nom : std::as_const(Principale::ListeUtilisateurs)) {
    if (TraitementChaines::NormaliserTexte(nom) == cle) return true;
  }
  Principale::ListeUtilisateurs << Principale::Utilisateur();
  return true;
}

void AppliquerDroitsAuxMenus() {
  // The length counts characters, separators included: "1;1;1;1;1;" has 10 and is replaced.
  if (Principale::Droits.size() < 11) Principale::Droits = kDroitsMinimum;
  auto& menus = Principale::Menus;
  menus[QStringLiteral("MenuSupprimerCat")].actif = Habilitation(Droit::SuppressionContacts);
  menus[QStringLiteral("MenuSupprimerPhoto")].actif = Habilitation(Droit::SuppressionContacts);
  menus[QStringLiteral("ImprimerCatégorie")].actif = Habilitation(Droit::ImpressionListe);
  // Only an explicit "1": an empty flag, granted elsewhere, leaves it off.
  menus[QStringLiteral("MenuSupprEvenement")].actif =
      Principale::Droits.split(u';').value(static_cast<int>(Droit::SuppressionEvenements)) == u"1";
  // Needs both the right to export and a Google account in the personal settings.
  menus[QStringLiteral("EnvoiCatGoogle")].actif =
      Habilitation(Droit::ExportDonnees) && !Principale::Perso.Texte(QStringLiteral("GoogleAccount")).isEmpty();
  // Called last, once the entries carry their new states.
  Ecrans::Appeler(Ecrans::Principale::Nom, Ecrans::Principale::AfficherMenu);
}

QString LignesExplicitesPersonnelles() {
  QString texte;
  texte += QStringLiteral("EnvoiDirectOutlook=") + QString::number(Etat().envoiDirectOutlook) + kFinLigne;
  texte += QStringLiteral("Pop3SSL=") + (Etat().sslPop3 ? QStringLiteral("-1") : QStringLiteral("0")) +
           kFinLigne;
  // Written only when it is on; since the personal row is replaced whole, switching it off removes
  // the line.
  if (Etat().pop3Clair) texte += QStringLiteral("Pop3Clair=-1") + kFinLigne;
  // Without an account or an access token, none of the six Google lines is written, and they leave
  // the row at the next save. A token that could not be read is the exception: TexteStocke puts
  // its stored form back.
  if (!Etat().compteGoogle.isEmpty() && !Etat().jeton.acces.isEmpty()) {
    texte += QStringLiteral("GoogleUsername=") + Etat().compteGoogle + kFinLigne;
    texte += QStringLiteral("GoogleAgenda=") + Etat().googleAgenda + kFinLigne;
    texte += QStringLiteral("AgendaId=") + Etat().agendaId + kFinLigne;
    texte += QStringLiteral("ListeAgenda=") + Etat().listeAgenda.join(kSeparateurListe) + kFinLigne;
    texte += QStringLiteral("ListeAgendasIds=") + Etat().listeAgendasIds.join(kSeparateurListe) + kFinLigne;
    texte += QStringLiteral("GTokenAccess=") + TexteJetons();
  }
  // Ends the token line, which has no break of its own. Without the Google lines it leaves a blank
  // line, which reading skips.
  texte += kFinLigne;
  texte += QStringLiteral("SyncContMSO=") + QString::number(Etat().syncContMSO) + kFinLigne;
  texte += QStringLiteral("LastSyncContMSO=") + TexteDateHeure(Etat().lastSyncContMSO) + kFinLigne;
  texte += QStringLiteral("MailCheckStart=") + QString::number(Principale::MailCheckStart) + kFinLigne;
  texte += QStringLiteral("MonNom=") + Etat().monNom + kFinLigne;
  texte += QStringLiteral("MonPrenom=") + Etat().monPrenom + kFinLigne;
  return texte;
}

QString TextePartage() {
  return TexteDesChamps(Principale::Public) + QStringLiteral("FinDeci=") + QString::number(Principale::FinDeci) +
         kFinLigne;
}

// `nouveau` applied onto `stocke`: a key the stored text lacks is appended;
// a stored key takes the new value only when this process changed it since
// `ancien`, so that what another workstation stored meanwhile stays.
QString Fusionner(const QString& stocke, const QString& ancien, const QString& nouveau) {
  // Keys are compared without regard to case, here through their lower-case form.
  QHash<QString, QString> valeursAnciennes;
  for (const Ligne& l : Lignes(ancien)) valeursAnciennes.insert(l.cle.toLower(), l.valeur);
  QList<Ligne> resultat = Lignes(stocke);
  for (const Ligne& l : Lignes(nouveau)) {
    auto place = std::find_if(resultat.begin(), resultat.end(),
                              [&](const Ligne& s) { return s.cle.compare(l.cle, Qt::CaseInsensitive) == 0; });
    if (place == resultat.end()) {
      resultat.append(l);
      continue;
    }
    const auto avant = valeursAnciennes.constFind(l.cle.toLower());
    // With "A=1" in ancien and "A=2" stored, a new "A=1" leaves 2 in place and a new "A=3" writes
    // 3. A key that ancien lacks counts as changed. Stored keys that nouveau lacks stay as they
    // are.
    if (avant == valeursAnciennes.cend() || avant.value() != l.valeur) place->valeur = l.valeur;
  }
  return Assembler(resultat);
}

// Fills the empty text fields with the values the shared row holds for them.
void CompleterChampsVides(const QString& stocke) {
  for (const Ligne& ligne : Lignes(stocke)) {
    ChampParametre* champ = Principale::Champ(ligne.cle);
    // An empty field therefore does not erase the shared value: it takes that value in memory, and
    // the save writes it again.
    if (champ && champ->genre == GenreChamp::Texte && champ->texte.isEmpty()) champ->texte = ValeurLue(ligne);
  }
}

bool EnregistrerRangeePartagee(Base& base) {
  // Opened before the read, so that reading, merging and writing belong to one transaction and the
  // merge rests on the text it replaces.
  Transaction transaction(base);
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Parametres FROM Utilisateurs WHERE UserName = ? ORDER BY Num"), {kSysteme});
  if (!transaction.EstOuverte() || e.EstFin()) return false;
  const qint64 num = e.Entier(QStringLiteral("Num"));
  QString stocke = e.Texte(QStringLiteral("Parametres"));
  e.Fermer();
  // Must come before TextePartage, which would otherwise build its text from the fields still
  // empty.
  if (!stocke.isEmpty()) CompleterChampsVides(stocke);
  const QString texte = TextePartage();
  // What is stored may hold protected values; the comparison works on plain ones.
  QString stockeClair;
  for (const Ligne& l : Lignes(stocke)) {
    // A secret that cannot be opened is handled further on: TexteStocke gets the forms found in
    // this same row and puts them back.
    const QString valeur = EstSecret(l.cle) ? DeprotegerParametre(l.valeur) : l.valeur;
    stockeClair += l.cle + u'=' + valeur + kFinLigne;
  }
  const QString ecrit = Fusionner(stockeClair, Etat().publicsEnregistres, texte);
  const std::optional<QString> stockeEcrit = TexteStocke(ecrit, IllisiblesDe(stocke));
  if (!stockeEcrit ||
      !base.Executer(QStringLiteral("UPDATE Utilisateurs SET DtMAJ = ?, Parametres = ? WHERE Num = ?"),
                     {Horloge::MaintenantTexteBase(), *stockeEcrit, num}) ||
      !transaction.Valider())
    return false;
  // Updated only once the transaction is validated, so a failed save is tried again at the next
  // call. It holds this process's own text, not the merged one, because Fusionner must tell its
  // changes from those of other workstations.
  Etat().publicsEnregistres = texte;
  return true;
}

bool EnregistrerRangeePersonnelle(Base& base, const QString& texte) {
  // Written without a merge, unlike the shared row: this one belongs to a single session name and
  // workstation.
  const std::optional<QString> stocke = TexteStocke(texte, IllisiblesPersonnels());
  if (!stocke ||
      !base.Executer(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = ? AND ComputerName = ?"),
                     {*stocke, Environnement::UserName(), Environnement::ComputerName()}))
    return false;
  Etat().persoEnregistres = texte;
  return true;
}

void AfficherInfoAccueil(const QString& texte) {
  // The welcome screen is not always loaded; without it the text is dropped.
  if (Ecrans::FormChargee(Ecrans::Accueil::Nom)) Ecrans::Appeler(Ecrans::Accueil::Nom, Ecrans::Accueil::DefinirInfo, texte);
}

}  // namespace

QString TexteDesChamps(const GroupeParametres& groupe) {
  QString texte;
  for (const ChampParametre& champ : groupe.Champs()) {
    QString valeur = champ.genre == GenreChamp::Texte ? champ.texte : QString::number(champ.coche);
    // Keeps each field on a single line; ValeurLue turns the mark back into a break.
    valeur.replace(kFinLigne, kParagraphe);
    texte += champ.nom + u'=' + valeur + kFinLigne;
  }
  return texte;
}

void ChargerParametres() {
  auto base = OuvrirBase();
  if (Principale::Terminer == 1 || !base) return;

  // Settings that cannot be read are never replaced by the default ones:
  // the program stops before anything could write those over them.
  auto echec = [&] {
    Avertir(QStringLiteral("ChargerParametres"), kMessageLecture + base->DerniereErreur().description);
    // The flag asks the program to stop; a later call to this function also returns at once on it.
    Principale::Terminer = 1;
  };
  Illisibles partagesIllisibles;
  if (!ChargerRangeePartagee(*base, &partagesIllisibles) || !ChargerRangeePersonnelle(*base)) return echec();
  // Called after both rows are read, so that one message names the secrets of both.
  SignalerIllisibles(partagesIllisibles, IllisiblesPersonnels());
  LireFichierIdentite();
  AppliquerValeursParDefaut();
  if (!Principale::EstInstanceAuto()) AfficherInfoAccueil(QStringLiteral("Chargement des utilisateurs"));
  // Comes after the personal row and the defaults, since it adds the current user's name when the
  // table lacks it.
  if (!ChargerListeUtilisateurs(*base)) return echec();
  AppliquerDroitsAuxMenus();

  // Taken last, so the snapshots include the identity file's values and the defaults.
  Etat().publicsEnregistres = TexteDesChamps(Principale::Public);
  Etat().persoEnregistres = TexteDesChamps(Principale::Perso);
}

bool EnregistrerParametres() {
  const QString partage = TextePartage();
  const QString personnel = TexteDesChamps(Principale::Perso) + LignesExplicitesPersonnelles();
  bool ecrit = false;
  // Each row is written only when its text differs from its snapshot, and the shared row goes
  // first. If it fails, the personal row is not attempted.
  if (!partage.isEmpty() && partage != Etat().publicsEnregistres) {
    auto base = OuvrirBase();
    if (!base || !EnregistrerRangeePartagee(*base)) {
      AfficherMessage(kMessageEchec, 0);
      return false;
    }
    ecrit = true;
  }
  if (!personnel.isEmpty() && personnel != Etat().persoEnregistres) {
    auto base = OuvrirBase();
    if (!base || !EnregistrerRangeePersonnelle(*base, personnel)) {
      AfficherMessage(kMessageEchec, 0);
      // The shared row is already saved at this point, so the listeners must hear of it although
      // the call as a whole fails.
      if (ecrit) Q_EMIT Notificateur::Instance().ParametresModifies();
      return false;
    }
    ecrit = true;
  }
  // One signal covers both rows; nothing is sent when neither was written.
  if (ecrit) Q_EMIT Notificateur::Instance().ParametresModifies();
  return true;
}

void EnregistrerTokenGoogle() {
  // Uses the connection already in use and does not open one; without it nothing is saved and
  // nothing is said.
  const std::shared_ptr<Base> connexion = BaseEnCours();
  if (!connexion || !connexion->EstOuverte()) return;
  Base& base = *connexion;
  Enregistrements e = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Parametres FROM Utilisateurs WHERE UserName = ? AND ComputerName = ? ORDER BY Num"),
      {Environnement::UserName(), Environnement::ComputerName()});
  if (e.EstFin()) return;
  const qint64 num = e.Entier(QStringLiteral("Num"));
  QString texte = e.Texte(QStringLiteral("Parametres"));
  e.Fermer();
  if (texte.isEmpty()) return;
  bool trouve = false;
  // Only the token's line is changed in the stored text, so other settings modified on screen but
  // not yet saved stay out of the table. The walk goes over pieces split beforehand, which the
  // replacement in texte does not disturb.
  for (const QString& ligne : texte.split(kFinLigne)) {
    auto decoupee = DecouperLigne(ligne);
    if (!decoupee || decoupee->cle != u"GTokenAccess") continue;
    const std::optional<QString> protege = ProtegerParametre(TexteJetons());
    if (!protege) {
      AfficherMessage(kMessageEchec, 0);
      // Nothing has been written yet, so the row keeps its former token.
      return;
    }
    texte.replace(ligne, QStringLiteral("GTokenAccess=") + *protege);
    trouve = true;
  }
  // A row without a token line is left alone: the line first comes from EnregistrerParametres.
  if (!trouve) return;
  if (!base.Executer(QStringLiteral("UPDATE Utilisateurs SET Parametres = ?, DateConnexion = ? WHERE Num = ?"),
                     {texte, Horloge::MaintenantTexteBase(), num}))
    SignalerEchecEcriture(base);
}
