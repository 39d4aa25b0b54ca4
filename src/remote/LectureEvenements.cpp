#include "remote/LectureEvenements.h"

#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/TraitementChaines.h"
#include "remote/FormRemote.h"
#include "remote/ModFonctionnel.h"
#include "remote/ModSysteme.h"

#include <QStringList>
#include <optional>

namespace remote {

namespace {

using TraitementChaines::MotifLike;
using TraitementChaines::NormaliserTexte;

const QString kDivers = QStringLiteral("Divers");
const QString kTelephone = QStringLiteral("Contact téléphonique");
const QString kEvenement = QStringLiteral("Evènement");
const QString kMail = QStringLiteral("Contact E-mail");
const QString kDevis = QStringLiteral("Bon de commande / Devis");
const QString kFacturation = QStringLiteral("Facturation / Règlement");
const QString kRendezVous = QStringLiteral("Rendez-vous / Entretien");
const QString kLivraison = QStringLiteral("Livraison");

struct RegleType {
  QStringList motsCles;
  QString sauf;  // the rule does not apply when the text holds it
  QString type;
};

const QList<RegleType>& ReglesType() {
  static const QList<RegleType> regles = {
      {{QStringLiteral("COLLOQUE"), QStringLiteral("EVENEMENT"), QStringLiteral("COLLECTIF")}, {}, kEvenement},
      {{QStringLiteral("RECEPTION")}, QStringLiteral("RECEPTION DE"), kEvenement},
      {{QStringLiteral("EXCURSION"), QStringLiteral("REPRESENTATION"), QStringLiteral("VOYAGE"),
        QStringLiteral(" FETE "), QStringLiteral("MEETING"), QStringLiteral("SEMINAIRE"),
        QStringLiteral("EXPOSITION"), QStringLiteral("SALON")},
       {},
       kEvenement},
      {{QStringLiteral("REUNION")}, {}, QStringLiteral("Réunion")},
      {{QStringLiteral("ENVOI MESSAGE")}, {}, kMail},
      {{QStringLiteral(" TEL")}, QStringLiteral("CREATION"), kTelephone},
      {{QStringLiteral("CONGES")}, {}, QStringLiteral("Congés")},
      {{QStringLiteral(" OFFRE ")}, {}, QStringLiteral("Appel d'offre")},
      {{QStringLiteral("APPELER")}, {}, kTelephone},
      {{QStringLiteral("APPEL ")}, QStringLiteral("RAPPEL "), kTelephone},
      {{QStringLiteral("CALL "), QStringLiteral("RAPELLER"), QStringLiteral("RELANCER"), QStringLiteral("RECALL "),
        QStringLiteral("MESSAGERIE"), QStringLiteral("MESSAGE LAISSE"), QStringLiteral("CONTACTER")},
       {},
       kTelephone},
      {{QStringLiteral("MAIL")}, {}, kMail},
      {{QStringLiteral("BDC"), QStringLiteral("PROPAL"), QStringLiteral("COMMANDE"), QStringLiteral("PROPOSITION"),
        QStringLiteral("DEVIS")},
       {},
       kDevis},
      {{QStringLiteral("FACTURE"), QStringLiteral("BILLING"), QStringLiteral("FACTURATION"),
        QStringLiteral("REGLEMENT"), QStringLiteral("SOLD"), QStringLiteral("VIREMENT"), QStringLiteral("PAIEMENT"),
        QStringLiteral("PAYPAL"), QStringLiteral("CHEQUE")},
       {},
       kFacturation},
      {{QStringLiteral("DEMO"), QStringLiteral("RDV"), QStringLiteral("VISITE"), QStringLiteral("INTERVIEW"),
        QStringLiteral("RENDEZ VOUS")},
       {},
       kRendezVous},
      {{QStringLiteral("FORMULAIRE")}, {}, QStringLiteral("Formulaire")},
      {{QStringLiteral("APPEL TRANSMI"), QStringLiteral("TELEPHONIQUE")}, {}, kTelephone},
      {{QStringLiteral(" FORMATION")}, {}, QStringLiteral("Formation")},
      {{QStringLiteral("ENTRETIEN")}, {}, kRendezVous},
      {{QStringLiteral("LIVRAISON"), QStringLiteral("EXPEDITION")}, {}, kLivraison},
      {{QStringLiteral("ABONNEMENT"), QStringLiteral("SOUSCRIPTION")}, {}, QStringLiteral("Abonnement")},
      {{QStringLiteral("COLIS ")}, {}, kLivraison},
      {{QStringLiteral("COURRIER ")}, {}, QStringLiteral("Courrier postal")},
      {{QStringLiteral("CPG")}, {}, QStringLiteral("Campagne de communication")},
      {{kSocieteAccueil}, {}, kTelephone},
  };
  return regles;
}

const QStringList kLibellesExplicites{kTelephone,
                                      kMail,
                                      kDevis,
                                      kFacturation,
                                      kRendezVous,
                                      QStringLiteral("Abonnement"),
                                      kLivraison,
                                      QStringLiteral("Mailing"),
                                      QStringLiteral("Avis positif"),
                                      QStringLiteral("Avis négatif"),
                                      kDivers};

// Whether a word belongs to a list stored as " A B C ".
bool DansListe(const QString& liste, const QString& mot) { return liste.contains(u' ' + mot + u' '); }

const QString kIntroducteurs = QStringLiteral(" RPL RDV AVEC CHEZ A HUI DEMAIN ");
const QString kPasUnNom = QStringLiteral(" MONSIEUR MADAME MR MME M MLLE MLE MELLE AVEC SOCIETE DEMAIN DANS CHEZ ");
const QString kCivilites = QStringLiteral(" MONSIEUR MADAME MR MME M MLLE MLE MELLE ");
const QString kMotsSociete = QStringLiteral(" SOCIETE SOC ");

// LIKE patterns with their escape; the database compares without case.
QString Contient(const QString& mot) { return u'%' + MotifLike(mot) + u'%'; }

const QString kContactDeNom = QStringLiteral("SELECT NumSoc FROM Contacts WHERE Nom = ? ORDER BY Num");
const QString kSocieteDeNom = QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? ORDER BY Num");
const QString kSocieteContenant =
    QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale LIKE ? ESCAPE '\\' ORDER BY Num");
const QString kContactNomPrenom =
    QStringLiteral("SELECT NumSoc FROM Contacts WHERE Nom = ? AND Prenom = ? ORDER BY Num");
const QString kContactPrenom =
    QStringLiteral("SELECT NumSoc FROM Contacts WHERE Prenom = ? OR Prenom = ? ORDER BY Num");

// "Begins with" walks the index of the names' search key (the word is a
// key already: upper case, accents folded).
struct Requete {
  QString sql;
  QVariantList parametres;
};

Requete ParNomOuContact(const QString& mot) {
  Requete r{QString(), {Contient(mot)}};
  const QString debut = CleRecherche::Debut(QStringLiteral("Nom"), mot, r.parametres);
  r.sql = QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale LIKE ? ESCAPE '\\' "
                         "OR Num IN (SELECT NumSoc FROM Contacts WHERE ") +
          debut + QStringLiteral(") ORDER BY Num");
  return r;
}

Requete Candidats(const QString& cle) {
  Requete r;
  const QString debut = CleRecherche::Debut(QStringLiteral("RaisonSociale"), cle, r.parametres);
  r.parametres << cle << cle;
  r.sql = QStringLiteral("SELECT RaisonSociale FROM Societes WHERE ") + debut +
          QStringLiteral(" OR Num IN (SELECT NumSoc FROM Contacts WHERE Nom = ? OR Prenom = ?) ORDER BY RaisonSociale");
  return r;
}

// The number of the first row, when the query returns one.
std::optional<qint64> Premier(Base& base, const QString& sql, const QVariantList& parametres) {
  const ValeurLue valeur = base.Valeur(sql, parametres);
  if (!valeur.Trouvee()) return std::nullopt;
  return valeur.valeur.toLongLong();
}

struct Trouvaille {
  qint64 num;
  QString cle;  // the word the candidates are looked up by
};

std::optional<Trouvaille> ChercherPosition(Base& base, const QStringList& mots, qsizetype i) {
  const QString& w = mots.at(i);
  const QString& suivant = mots.at(i + 1);
  const bool verbe = w.endsWith(u"EZ") ||
                     (w.size() > 4 && w.endsWith(u"ER") && TraitementChaines::NumeroMois(w) == 0);
  if (suivant.size() > 2 && !DansListe(kPasUnNom, suivant) && !EstPrenom(suivant) &&
      (verbe || DansListe(kIntroducteurs, w))) {
    const Requete requete = ParNomOuContact(suivant);
    if (auto num = Premier(base, requete.sql, requete.parametres)) return Trouvaille{*num, suivant};
  }
  if (DansListe(kCivilites, w)) {
    if (auto num = Premier(base, kContactDeNom, {suivant})) return Trouvaille{*num, suivant};
  }
  if (DansListe(kMotsSociete, w)) {
    if (auto num = Premier(base, kSocieteDeNom, {suivant})) return Trouvaille{*num, suivant};
    if (auto num = Premier(base, kSocieteContenant, {Contient(suivant)})) return Trouvaille{*num, suivant};
  }
  if (EstPrenom(w)) {
    if (auto num = Premier(base, kContactNomPrenom, {suivant, w})) return Trouvaille{*num, w};
    if (auto num = Premier(base, kContactPrenom, {w, QString(w + u'-' + suivant)})) return Trouvaille{*num, w};
  }
  return std::nullopt;
}

}  // namespace

QString TypeEvenement(const QString& texte) {
  // A label in brackets names the type; most texts hold no bracket at all.
  if (texte.contains(u'(')) {
    for (const QString& libelle : kLibellesExplicites) {
      if (texte.contains(QString(u'(' + libelle + u')'))) return libelle;
    }
  }
  QString t = u' ' + NormaliserTexte(texte.left(200)) + u' ';
  const qsizetype pour = t.indexOf(QLatin1String(" POUR "));
  // Positions counted from 1: " POUR " opening the text cuts nothing.
  if (pour + 1 > 5) t.truncate(pour + 1);
  QString type = kDivers;
  for (const RegleType& regle : ReglesType()) {
    if (!regle.sauf.isEmpty() && t.contains(regle.sauf)) continue;
    for (const QString& mot : regle.motsCles) {
      if (t.contains(mot)) {
        type = regle.type;
        break;
      }
    }
  }
  return type;
}

QString ResumerDetail(const QString& texte) {
  QString t = texte;
  // A mark counts when its first occurrence lies within the first 99
  // characters.
  const auto dansLeDebut = [&](QChar marque) {
    const qsizetype position = t.indexOf(marque);
    return position >= 0 && position < 99 ? position : qsizetype(-1);
  };
  if (const qsizetype virgule = dansLeDebut(u','); virgule >= 0 && !t.contains(QStringLiteral("Appel téléphonique")))
    t = t.mid(virgule + 1);
  if (const qsizetype crochet = dansLeDebut(u'['); crochet >= 0) t.truncate(crochet);
  if (const qsizetype deuxPoints = dansLeDebut(u':'); deuxPoints >= 0) t = t.mid(deuxPoints + 1);
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  if (t.contains(QLatin1String("(OTL"))) t.truncate(t.indexOf(u'('));
  t.remove(u'_');
  return t;
}

qint64 TrouverSocietesPossibles(const QString& texte) {
  FormRemote& etat = FormRemote::Instance();
  etat.ListeSocPossibles.clear();
  QString t = texte;
  if (t.startsWith(u'@')) {
    const qsizetype blanc = t.indexOf(u' ');
    if (blanc >= 0) t = t.mid(blanc + 1);
  }
  const QStringList mots = QString(NormaliserTexte(t) + QStringLiteral(" X X X X")).split(u' ');
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return -1;

  std::optional<Trouvaille> trouvaille;
  const qsizetype derniere = mots.size() - 1;
  for (qsizetype i = 0; i <= 5 && i < derniere && !trouvaille; ++i) trouvaille = ChercherPosition(*base, mots, i);
  if (!trouvaille) return -1;

  const Requete requete = Candidats(trouvaille->cle);
  Enregistrements candidats = base->OuvrirEnregistrements(requete.sql, requete.parametres);
  for (; candidats.EstOuvert() && !candidats.EstFin(); candidats.Suivant())
    etat.ListeSocPossibles += candidats.Texte(0) + u';';
  return trouvaille->num;
}

}  // namespace remote
