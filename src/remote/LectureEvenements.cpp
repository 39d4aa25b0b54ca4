#include "remote/LectureEvenements.h"

#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/TraitementChaines.h"
#include "remote/FormRemote.h"
#include "remote/ModFonctionnel.h"
#include "remote/ModSysteme.h"

#include <QStringList>
#include <array>
#include <bitset>
#include <optional>
#include <vector>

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

// The rules' words found in one pass over the text: an automaton of every
// word (keywords and exceptions), which marks each word that occurs however
// the words overlap, so the rules are decided afterwards without one search
// of the text per word. The words hold capital letters and blanks only; any
// other character of the text ends every match in progress.
class MotsDesRegles {
 public:
  static constexpr std::size_t kMaxMots = 128;
  using Trouves = std::bitset<kMaxMots>;

  struct Regle {
    Trouves masque;  // its keywords
    int sauf = -1;
    const QString* type = nullptr;
  };

  static const MotsDesRegles& Instance() {
    static const MotsDesRegles mots;
    return mots;
  }

  // The type the last rule that applies gives, "Divers" when none does, for
  // the text " " + corps (+ " " when blancFinal).
  const QString& Type(QStringView corps, bool blancFinal) const {
    int etat = 0;
    Trouves trouves;
    Chercher(u" ", etat, trouves);
    Chercher(corps, etat, trouves);
    if (blancFinal) Chercher(u" ", etat, trouves);
    for (auto regle = m_regles.crbegin(); regle != m_regles.crend(); ++regle) {
      if (regle->sauf >= 0 && trouves.test(std::size_t(regle->sauf))) continue;
      if ((trouves & regle->masque).any()) return *regle->type;
    }
    return kDivers;
  }

 private:
  static constexpr int kClasses = 28;  // other, A-Z, blank

  static int Classe(char16_t c) {
    if (c >= u'A' && c <= u'Z') return 1 + (c - u'A');
    return c == u' ' ? 27 : 0;
  }

  MotsDesRegles() {
    m_transitions.push_back({});
    m_sorties.emplace_back();
    for (const RegleType& regle : ReglesType()) {
      Regle compilee;
      compilee.type = &regle.type;
      for (const QString& mot : regle.motsCles) compilee.masque.set(std::size_t(Ajouter(mot)));
      if (!regle.sauf.isEmpty()) compilee.sauf = Ajouter(regle.sauf);
      m_regles.push_back(std::move(compilee));
    }
    Completer();
    for (const Trouves& sorties : m_sorties) m_sortantes.push_back(sorties.any() ? 1 : 0);
  }

  int Ajouter(const QString& mot) {
    const qsizetype connu = m_mots.indexOf(mot);
    if (connu >= 0) return int(connu);
    if (std::size_t(m_mots.size()) >= kMaxMots) qFatal("TypeEvenement : trop de mots dans les règles");
    const int numero = int(m_mots.size());
    m_mots.append(mot);
    int etat = 0;
    for (const QChar c : mot) {
      const int classe = Classe(c.unicode());
      if (classe == 0) qFatal("TypeEvenement : un mot des règles contient un caractère hors A-Z et blanc");
      if (m_transitions[std::size_t(etat)][std::size_t(classe)] == 0) {
        m_transitions[std::size_t(etat)][std::size_t(classe)] = int(m_transitions.size());
        m_transitions.push_back({});
        m_sorties.emplace_back();
      }
      etat = m_transitions[std::size_t(etat)][std::size_t(classe)];
    }
    m_sorties[std::size_t(etat)].set(std::size_t(numero));
    return numero;
  }

  // Breadth first: each state's fallback is the longest end of its word that
  // is also a beginning, its words those of its fallback too, and a missing
  // move is the fallback's move (0, the start, is never a move's target in
  // the trie, so 0 reads as "none" while it is being built).
  void Completer() {
    std::vector<int> repli(m_transitions.size(), 0);
    std::vector<int> file;
    for (int classe = 1; classe < kClasses; ++classe) {
      if (const int suivant = m_transitions[0][std::size_t(classe)]) file.push_back(suivant);
    }
    for (std::size_t i = 0; i < file.size(); ++i) {
      const int etat = file[i];
      m_sorties[std::size_t(etat)] |= m_sorties[std::size_t(repli[std::size_t(etat)])];
      for (int classe = 1; classe < kClasses; ++classe) {
        int& suivant = m_transitions[std::size_t(etat)][std::size_t(classe)];
        const int parRepli = m_transitions[std::size_t(repli[std::size_t(etat)])][std::size_t(classe)];
        if (suivant) {
          repli[std::size_t(suivant)] = parRepli;
          file.push_back(suivant);
        } else {
          suivant = parRepli;
        }
      }
    }
  }

  // Goes on from `etat` over the text, adding the words that end in it.
  void Chercher(QStringView texte, int& etat, Trouves& trouves) const {
    int e = etat;
    for (const QChar c : texte) {
      e = m_transitions[std::size_t(e)][std::size_t(Classe(c.unicode()))];
      if (m_sortantes[std::size_t(e)]) trouves |= m_sorties[std::size_t(e)];
    }
    etat = e;
  }

  QStringList m_mots;
  std::vector<std::array<int, kClasses>> m_transitions;
  std::vector<Trouves> m_sorties;
  std::vector<char> m_sortantes;  // whether the state ends a word
  std::vector<Regle> m_regles;
};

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

// Where the first " POUR " of " " + texte + " " begins, -1 when none does.
qsizetype PositionPour(QStringView texte) {
  if (texte.startsWith(u"POUR ") || texte == u"POUR") return 0;
  const qsizetype dedans = texte.indexOf(u" POUR ");
  if (dedans >= 0) return dedans + 1;
  return texte.endsWith(u" POUR") ? texte.size() - 4 : -1;
}

}  // namespace

QString TypeEvenement(const QString& texte) {
  // A label in brackets names the type; most texts hold no bracket at all.
  if (texte.contains(u'(')) {
    for (const QString& libelle : kLibellesExplicites) {
      if (texte.contains(QString(u'(' + libelle + u')'))) return libelle;
    }
  }
  // The rules read " " + the folded text + " ", cut before a " POUR " that
  // does not open it (positions counted from 1: one opening it cuts
  // nothing). The blanks around are not written out: the automaton reads
  // them on its way in and out.
  const QString replie = NormaliserTexte(texte.left(200));
  const qsizetype pour = PositionPour(replie);
  if (pour + 1 > 5) return MotsDesRegles::Instance().Type(QStringView(replie).left(pour), false);
  return MotsDesRegles::Instance().Type(replie, true);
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
