#include "remote/ModMajBase.h"

#include "core/Ansi.h"
#include "core/Base.h"
#include "core/Dates.h"
#include "core/EcrivainJournalSql.h"
#include "core/JournalEvenements.h"
#include "core/Principale.h"
#include "core/Formats.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "remote/FormRemote.h"
#include "remote/ModPagesWeb.h"
#include "remote/ModSysteme.h"
#include "remote/SectionsRequete.h"

#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

namespace remote {

namespace {

const QString kDateSansDate = QStringLiteral("2030-01-01 00:00:00");
const QString kTacheExecutee = QStringLiteral("Tâche exécutée ");

void Echec(const QString& procedure, const QString& cause) { Logs::LogErreur(QStringLiteral("ModMajBase.") + procedure, 0, cause); }

// One write transaction on the server's connection; nullptr (logged) when
// it cannot begin.
std::shared_ptr<Base> Debuter(const QString& procedure) {
  std::shared_ptr<Base> base = BaseDuServeur();
  if (!base) {
    Echec(procedure, QStringLiteral("Base de données inaccessible"));
    return nullptr;
  }
  if (!base->Debuter()) {
    Echec(procedure, base->DerniereErreur().description);
    return nullptr;
  }
  return base;
}

// Rolls back and logs the cause; the answer of a failed change.
std::optional<qint64> Abandonner(Base& base, const QString& procedure) {
  const QString cause = base.DerniereErreur().description;
  base.Annuler();
  Echec(procedure, cause);
  return std::nullopt;
}

bool Valider(Base& base, const QString& procedure) {
  if (base.Valider()) return true;
  Echec(procedure, base.DerniereErreur().description);
  return false;
}

struct Evenement {
  qint64 numSoc = 0;
  QString date;
  QString utilisateur;
  QString detail;
};

// The row, nothing when no row has the number; nullopt inside when the read
// failed.
std::optional<std::optional<Evenement>> Lire(Base& base, qint64 num) {
  Enregistrements ligne = base.OuvrirEnregistrements(
      QStringLiteral("SELECT NumSoc, DateEvenement, Utilisateur, Detail FROM Evenements WHERE Num = ?"), {num});
  if (!ligne.EstOuvert()) return std::nullopt;
  if (ligne.EstFin()) return std::optional<Evenement>();
  return std::optional<Evenement>(Evenement{ligne.Entier(0), ligne.Texte(1), ligne.Texte(2), ligne.Texte(3)});
}

// The company a form names: the exact name first (case-blind), else the
// first name that begins with it by Num; -1 when none or no name. Both walk
// the name's index (the column compares without case): the prefix as a
// range of the index, the LIKE then keeps exactly the names it matches
// ("50%" and "5_%" literal).
std::optional<qint64> Societe(Base& base, const QString& nom) {
  if (nom.isEmpty()) return -1;
  const ValeurLue exact =
      base.Valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? ORDER BY Num LIMIT 1"), {nom});
  if (exact.Echec()) return std::nullopt;
  if (exact.Trouvee()) return exact.valeur.toLongLong();
  QString motif = nom;
  motif.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  // Every name beginning with the text (case-blind) sorts between the text
  // and the text followed by the last character there is.
  const QString haut = nom + QString::fromUcs4(U"\U0010FFFF");
  const ValeurLue debut = base.Valeur(
      QStringLiteral("SELECT MIN(Num) FROM Societes WHERE RaisonSociale >= ? AND RaisonSociale < ? "
                     "AND RaisonSociale LIKE ? ESCAPE '\\'"),
      {nom, haut, QString(motif + u'%')});
  if (debut.Echec()) return std::nullopt;
  return debut.Trouvee() && !debut.valeur.isNull() ? debut.valeur.toLongLong() : qint64(-1);
}

// "hh:mm" (or "hh:mm:ss", a time the form counted from now) with hours
// 0-23, minutes and seconds 0-59.
std::optional<QTime> LireHeure(const QString& texte) {
  static const QRegularExpression kHeure(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
  const QRegularExpressionMatch m = kHeure.match(texte.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const int h = m.captured(1).toInt();
  const int mn = m.captured(2).toInt();
  const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  if (h > 23 || mn > 59 || sec > 59) return std::nullopt;
  return QTime(h, mn, sec);
}

// The saves already made, by the token of their form: the newest kept.
struct Jetons {
  static constexpr qsizetype kGardes = 2000;
  QHash<QString, qint64> numeros;
  QList<QString> ordre;

  void Garder(const QString& jeton, qint64 num) {
    if (numeros.contains(jeton)) return;
    numeros.insert(jeton, num);
    ordre << jeton;
    if (ordre.size() > kGardes) numeros.remove(ordre.takeFirst());
  }
};

Jetons& JetonsEnregistres() {
  static Jetons jetons;
  return jetons;
}

bool JetonValide(const QString& jeton) {
  static const QRegularExpression kJeton(QStringLiteral("^[A-Za-z0-9]{8,64}$"));
  return kJeton.match(jeton).hasMatch();
}

std::optional<qint64> Refuser(QString* refus, const QString& raison) {
  if (refus) *refus = raison;
  return std::nullopt;
}

const QString kRefusBase = QStringLiteral(
    "L'évènement n'a pas pu être enregistré : la base de données ne répond pas. Réessayez dans un instant.");

// Rolled back and logged; the user is told the database did not answer.
std::optional<qint64> AbandonnerEtDire(Base& base, const QString& procedure, QString* refus) {
  (void)Abandonner(base, procedure);
  return Refuser(refus, kRefusBase);
}

}  // namespace

namespace {

// The shared setting of synchronised mode, from the settings row.
bool ModeSynchronise() {
  const std::shared_ptr<Base> base = BaseDuServeur();
  if (!base) return false;
  const ValeurLue lue = base->Valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE UserName = 'Systeme' LIMIT 1"));
  if (!lue.Trouvee()) return false;
  for (const QString& ligne : lue.valeur.toString().split(QStringLiteral("\r\n")))
    if (ligne.startsWith(QLatin1String("ModeSynchro="))) return ligne.mid(12).trimmed() == u"1";
  return false;
}

// A deleted event's Google copies wait, marked, for the next Google run of
// the main program, which removes them from the calendars; Telvane holds no
// one's Google sign-in.
void MarquerCopiesASupprimer(qint64 num) {
  const std::shared_ptr<Base> base = BaseDuServeur();
  if (!base) return;
  const ValeurLue table =
      base->Valeur(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SyncGCal'"));
  if (!table.Trouvee()) return;
  if (!base->Executer(QStringLiteral("UPDATE SyncGCal SET Deleted = 1, DtMaj = ? WHERE NumEvt = ? AND coalesce(Deleted, 0) = 0"),
                      {Horloge::MaintenantTexteBase(), QString::number(num)}))
    Echec(QStringLiteral("SupprimerEvenementWA"), base->DerniereErreur().description);
}

}  // namespace

void InstallerEcrivainJournal() {
  JournalEvenements::Installer(JournalEvenements::OperationsSql({MarquerCopiesASupprimer, ModeSynchronise}));
}

EcritureAuNomDe::EcritureAuNomDe(const QString& droits) : m_avant(Principale::Droits) { Principale::Droits = droits; }

EcritureAuNomDe::~EcritureAuNomDe() { Principale::Droits = m_avant; }

bool EcrireSignalMaj(qint64 numSoc, qint64 numEvt, const QString& date) {
  QSaveFile fichier(FormRemote::Instance().Chemin() + QStringLiteral("/maj.txt"));
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  fichier.write(Ansi::Encoder(QString::number(numSoc) + u';' + QString::number(numEvt) + u';' + date + QStringLiteral("\r\n")));
  return fichier.commit();
}

std::optional<qint64> SupprimerEvenementWA(qint64 numEvt) {
  const QString procedure = QStringLiteral("SupprimerEvenementWA");
  const auto base = Debuter(procedure);
  if (!base) return std::nullopt;
  const auto ligne = Lire(*base, numEvt);
  if (!ligne) return Abandonner(*base, procedure);
  if (!*ligne) {
    base->Annuler();
    return -1;
  }
  if (!JournalEvenements::Supprimer(*base, numEvt)) return Abandonner(*base, procedure);
  if (!Valider(*base, procedure)) return std::nullopt;
  (void)EcrireSignalMaj((*ligne)->numSoc, numEvt, Formats::TexteDateJet((*ligne)->date));
  return (*ligne)->numSoc;
}

std::optional<qint64> MarquerRealiseWA(qint64 numEvt, const QString& /*utilisateur*/) {
  const QString procedure = QStringLiteral("MarquerRealiseWA");
  const auto base = Debuter(procedure);
  if (!base) return std::nullopt;
  const auto ligne = Lire(*base, numEvt);
  if (!ligne) return Abandonner(*base, procedure);
  if (!*ligne) {
    base->Annuler();
    return -1;
  }
  // A task already done is not done again: a link touched twice, or a page
  // reloaded, adds no second line.
  if ((*ligne)->detail.contains(kTacheExecutee)) {
    base->Annuler();
    return (*ligne)->numSoc;
  }
  const QString ajout = kTacheExecutee + QStringLiteral("le ") + Formats::Date(Horloge::Aujourdhui(), QStringLiteral("dd/mm/yyyy")) +
                        QStringLiteral(" depuis BX WA");
  if (!JournalEvenements::AjouterLigne(*base, numEvt, ajout)) return Abandonner(*base, procedure);
  if (!Valider(*base, procedure)) return std::nullopt;
  (void)EcrireSignalMaj(-1, numEvt, QString());
  return (*ligne)->numSoc;
}

std::optional<qint64> EnregistrerEvenementWA(qint64 numEvt, const QString& requete, QString* refus) {
  const QString procedure = QStringLiteral("EnregistrerEvenementWA");
  if (refus) refus->clear();
  const QStringList champs = requete.split(u'|');
  const auto champ = [&](int i) { return i < champs.size() ? champs.at(i) : QString(); };
  const QString utilisateur = champ(2);
  const QString nomSociete = champ(3);
  // A form sent again (a retry after a timeout, a reloaded page) is
  // answered with what its first sending saved.
  const QString jeton = champ(6).trimmed();
  if (JetonValide(jeton)) {
    const auto deja = JetonsEnregistres().numeros.constFind(jeton);
    if (deja != JetonsEnregistres().numeros.cend()) return *deja;
  }
  // The detail is everything after the 7th "|": a "|" typed in the text
  // stays with what follows it.
  QString detail = champs.size() > 7 ? champs.mid(7).join(u'|') : QString();
  detail.replace(QStringLiteral("''"), QStringLiteral("'"));
  detail.remove(u'\\');
  if (detail.size() > kLongueurMaxDetail) {
    return Refuser(refus, QStringLiteral("Le texte de l'évènement est trop long (%1 caractères, %2 au plus) : il n'a "
                                         "pas été enregistré. Raccourcissez-le puis validez.")
                              .arg(detail.size())
                              .arg(kLongueurMaxDetail));
  }

  QDate jour(2030, 1, 1);
  std::optional<QTime> heure;
  if (NombreEnTete(champ(4)) != 0) {
    const auto lue = Dates::LireDate(champ(4).trimmed());
    if (!lue || !lue->date().isValid() || !DateReelle(champ(4).trimmed().section(u' ', 0, 0))) {
      Echec(procedure, QStringLiteral("Date illisible pour l'événement %1 : %2").arg(numEvt).arg(champ(4)));
      return Refuser(refus, QStringLiteral("La date « %1 » n'existe pas : l'évènement n'a pas été enregistré. "
                                           "Corrigez-la (jour/mois/année) puis validez.")
                                .arg(champ(4).trimmed()));
    }
    jour = lue->date();
    if (!champ(5).trimmed().isEmpty()) {
      heure = LireHeure(champ(5));
      if (!heure) {
        Echec(procedure, QStringLiteral("Heure refusée pour l'événement %1 : %2").arg(numEvt).arg(champ(5)));
        return Refuser(refus, QStringLiteral("L'heure « %1 » n'existe pas : l'évènement n'a pas été enregistré. "
                                             "Choisissez une heure de 00:00 à 23:59 puis validez.")
                                  .arg(champ(5).trimmed()));
      }
    }
  }
  const QString date = Horloge::TexteBase(QDateTime(jour, heure.value_or(QTime(0, 0))));
  const QString jourTexte = Formats::Date(jour, QStringLiteral("dd/mm/yyyy"));

  const auto base = Debuter(procedure);
  if (!base) return Refuser(refus, kRefusBase);
  const auto numSoc = Societe(*base, nomSociete);
  if (!numSoc) return AbandonnerEtDire(*base, procedure, refus);
  const auto ligne = Lire(*base, numEvt);
  if (!ligne) return AbandonnerEtDire(*base, procedure, refus);

  qint64 num = numEvt;
  if (*ligne) {
    const Evenement& avant = **ligne;
    if (avant.date != date || avant.utilisateur != utilisateur || avant.detail != detail || avant.numSoc != *numSoc) {
      JournalEvenements::Modification modification;
      modification.dateEvenement = date;
      modification.utilisateur = utilisateur;
      modification.numSoc = *numSoc;
      modification.detail = detail;
      if (!JournalEvenements::Modifier(*base, numEvt, modification))
        return AbandonnerEtDire(*base, procedure, refus);
    }
  } else {
    JournalEvenements::Entree entree;
    entree.numSoc = *numSoc;
    entree.dateEvenement = date;
    entree.dateCreation = Horloge::MaintenantTexteBase();
    entree.utilisateur = utilisateur;
    entree.detail = detail;
    const std::optional<qint64> ajoute = JournalEvenements::Ajouter(*base, entree);
    if (!ajoute) return AbandonnerEtDire(*base, procedure, refus);
    num = *ajoute;
  }
  if (!Valider(*base, procedure)) return Refuser(refus, kRefusBase);
  if (JetonValide(jeton)) JetonsEnregistres().Garder(jeton, num);
  (void)EcrireSignalMaj(*numSoc, num, jourTexte);
  return num;
}

}  // namespace remote
