// The type of an event, read from its text: the journal has no type column.

#include "core/PairesTexte.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"
#include "events/LectureTexte.h"
#include "events/ModEvenements.h"


namespace {

struct Regle {
  const char16_t* present;
  const char16_t* absent;  // nullptr: no condition
  const QString* libelle;
};

const QString kEvenement = QStringLiteral("Evènement");
const QString kEmail = QStringLiteral("Contact E-mail");
const QString kTelephone = QStringLiteral("Contact téléphonique");
const QString kDevis = QStringLiteral("Bon de commande / Devis");
const QString kFacture = QStringLiteral("Facturation / Règlement");
const QString kRendezVous = QStringLiteral("Rendez-vous / Entretien");
const QString kConsigne = QStringLiteral("Consigne");
const QString kLivraison = QStringLiteral("Livraison");
const QString kAbonnement = QStringLiteral("Abonnement");
const QString kLettre = QStringLiteral("Lettre d'accompagnement");
const QString kReunion = QStringLiteral("Réunion");
const QString kConges = QStringLiteral("Congés");
const QString kAppelOffre = QStringLiteral("Appel d'offre");
const QString kFormulaire = QStringLiteral("Formulaire");
const QString kFormation = QStringLiteral("Formation");
const QString kCourrier = QStringLiteral("Courrier postal");
const QString kOpportunite = QStringLiteral("Opportunité d'affaire");
const QString kCampagne = QStringLiteral("Campagne de communication");
const QString kSujet = QStringLiteral("E-mail d'accompagnement");
const QString kCandidat = QStringLiteral("Affectation candidat");

// The keyword rules on the prepared text, in order; the last one that holds
// decides. Rules 2, 3, 20 and 46 have conditions of their own (below).
const Regle kRegles[] = {
    {u" REFERENCE INTERNE ", nullptr, &kCandidat},
    {u"EVENEMENT", nullptr, &kEvenement},
    {u"COLLECTIF", nullptr, &kEvenement},
    {u"RECEPTION", u"RECEPTION DE", &kEvenement},
    {u"EXCURSION", nullptr, &kEvenement},
    {u"REPRESENTATION", nullptr, &kEvenement},
    {u"VOYAGE", nullptr, &kEvenement},
    {u" FETE ", nullptr, &kEvenement},
    {u"MEETING", nullptr, &kEvenement},
    {u"SEMINAIRE", nullptr, &kEvenement},
    {u"EXPOSITION", nullptr, &kEvenement},
    {u"SALON", nullptr, &kEvenement},
    {u"REUNION", nullptr, &kReunion},
    {u"ENVOI MESSAGE", nullptr, &kEmail},
    {u" TEL", u"CREATION", &kTelephone},
    {u"CONGES", nullptr, &kConges},
};

const Regle kReglesSuite[] = {
    {u"APPEL ", u"RAPPEL ", &kTelephone},
    {u"APPEL D OFFRE ", nullptr, &kAppelOffre},
    {u"CALL ", nullptr, &kTelephone},
    {u"RAPELLER", nullptr, &kTelephone},
    {u"RELANCER", nullptr, &kTelephone},
    {u"RECALL ", nullptr, &kTelephone},
    {u"MESSAGERIE", nullptr, &kTelephone},
    {u"MESSAGE LAISSE", nullptr, &kTelephone},
    {u"CONTACTER", nullptr, &kTelephone},
    {u"MAIL", nullptr, &kEmail},
    {u"BDC", nullptr, &kDevis},
    {u"PROPAL", nullptr, &kDevis},
    {u"COMMANDE", nullptr, &kDevis},
    {u"PROPOSITION", nullptr, &kDevis},
    {u"DEVIS", nullptr, &kDevis},
    {u"FACTURE", nullptr, &kFacture},
    {u"BILLING", nullptr, &kFacture},
    {u"FACTURATION", nullptr, &kFacture},
    {u"REGLEMENT", nullptr, &kFacture},
    {u"SOLD", nullptr, &kFacture},
    {u"VIREMENT", nullptr, &kFacture},
    {u"PAIEMENT", nullptr, &kFacture},
    {u"PAYPAL", nullptr, &kFacture},
    {u"CHEQUE", nullptr, &kFacture},
    {u"DEMO", nullptr, &kRendezVous},
};

const Regle kReglesFin[] = {
    {u" NE PAS ", nullptr, &kConsigne},
    {u" NE FAUT ", nullptr, &kConsigne},
    {u"VISITE", nullptr, &kRendezVous},
    {u"INTERVIEW", nullptr, &kRendezVous},
    {u"RENDEZ VOUS", nullptr, &kRendezVous},
    {u"FORMULAIRE", nullptr, &kFormulaire},
    {u"APPEL TRANSMI", nullptr, &kTelephone},
    {u"TELEPHONIQUE", nullptr, &kTelephone},
    {u" FORMATION", nullptr, &kFormation},
    {u"ENTRETIEN", nullptr, &kRendezVous},
    {u"LIVRAISON", nullptr, &kLivraison},
    {u"EXPEDITION", nullptr, &kLivraison},
    {u"ABONNEMENT", nullptr, &kAbonnement},
    {u"SOUSCRIPTION", nullptr, &kAbonnement},
    {u"COLIS ", nullptr, &kLivraison},
    {u"COURRIER ", nullptr, &kCourrier},
    {u"OPPORTUNITE D AFFAIRE", nullptr, &kOpportunite},
    {u"CPG", nullptr, &kCampagne},
};

bool Contient(const QString& texte, const PairesTexte& paires, const char16_t* mot) {
  const QStringView vue(mot);
  return paires.PeutContenir(vue) && texte.contains(vue);
}

template <size_t N>
void Appliquer(const Regle (&regles)[N], const QString& texte, const PairesTexte& paires, const QString*& resultat) {
  for (const Regle& regle : regles) {
    if (!Contient(texte, paires, regle.present)) continue;
    if (regle.absent && Contient(texte, paires, regle.absent)) continue;
    resultat = regle.libelle;
  }
}

QString TypeParMotsCles(const QString& prepare) {
  static const QString kDivers = QStringLiteral("Divers");
  const PairesTexte paires(prepare);
  const QString* resultat = &kDivers;
  if (Contient(prepare, paires, u"COLLOQUE")) resultat = &kEvenement;
  if (Contient(prepare, paires, u" MADAME ") || Contient(prepare, paires, u" BONJOUR ")) resultat = &kLettre;
  if (prepare.startsWith(u" SUJET ")) resultat = &kSujet;
  Appliquer(kRegles, prepare, paires, resultat);
  if (Contient(prepare, paires, u"APPELER") || Contient(prepare, paires, u" MESS ")) resultat = &kTelephone;
  Appliquer(kReglesSuite, prepare, paires, resultat);
  if (Contient(prepare, paires, u"RDV") && !Contient(prepare, paires, u"CONFIRMATION") &&
      !Contient(prepare, paires, u"PROPOSITION") && !Contient(prepare, paires, u"PROPOSE"))
    resultat = &kRendezVous;
  Appliquer(kReglesFin, prepare, paires, resultat);
  return *resultat;
}

// A settings text and what is derived from it, derived again only when the
// text changes (the settings are read on every call: a change shows at once).
template <typename T>
class Derive {
 public:
  template <typename F>
  const T& Pour(const QString& source, F deriver) {
    if (!m_pret || source != m_source) {
      m_source = source;
      m_valeur = deriver(source);
      m_pret = true;
    }
    return m_valeur;
  }

 private:
  bool m_pret = false;
  QString m_source;
  T m_valeur{};
};

// Whether the text is, whole, one of the stage labels ("|" + label + ";" in
// the stage text with its "/" shown as blanks).
bool EstEtape(const QString& etapesPreparees, const QString& texte) {
  const qsizetype n = texte.size();
  for (qsizetype i = etapesPreparees.indexOf(texte); i >= 0; i = etapesPreparees.indexOf(texte, i + 1)) {
    const bool avant = i > 0 && etapesPreparees[i - 1] == u'|';
    const bool apres = i + n < etapesPreparees.size() && etapesPreparees[i + n] == u';';
    if (avant && apres) return true;
  }
  return false;
}

// The settings a type depends on, as read for one call.
struct Reglages {
  QString etapes, types, termes, nomPerso;
  bool operator==(const Reglages&) const = default;
};

// A type as read before its translation (the stage labels and the action
// types are answered as written).
struct Lecture {
  QString valeur;
  bool traduire = false;
};

Lecture Lire(const QString& texte, const Reglages& r) {
  thread_local Derive<QString> etapes;
  const QString& etapesPreparees = etapes.Pour(r.etapes, [](QString t) -> QString {
    t.replace(u'/', u' ');
    return QString(u'|' + t);
  });
  if (EstEtape(etapesPreparees, texte)) return {texte, false};
  thread_local Derive<QStringList> types;
  const QStringList& marques = types.Pour(r.types, [](const QString& t) {
    QStringList liste;
    for (const QString& type : t.split(u',')) liste << (type.isEmpty() ? QString() : u'(' + type + u')');
    return liste;
  });
  for (const QString& marque : marques) {
    if (!marque.isEmpty() && texte.contains(marque)) return {marque.mid(1, marque.size() - 2), false};
  }

  QString prepare = LectureTexte::TextePrepare(texte.left(200));
  const qsizetype pour = prepare.indexOf(QStringLiteral(" POUR "));
  if (pour + 1 > 5) prepare.truncate(pour + 1);
  QString resultat = TypeParMotsCles(prepare);

  if (!r.termes.isEmpty() && !r.nomPerso.isEmpty()) {
    thread_local Derive<QStringList> cles;
    const QStringList& clesTermes = cles.Pour(r.termes, [](const QString& t) {
      QStringList liste;
      for (const QString& terme : t.split(u',')) liste << LectureTexte::Cle(terme);
      return liste;
    });
    for (const QString& cle : clesTermes) {
      if (prepare.contains(cle)) resultat = r.nomPerso;
    }
  }
  return {resultat, true};
}

// The readings of the texts met since the settings last changed: the same
// journal is read again each time a screen refreshes. Bounded, emptied
// whole when full or when a setting the reading depends on changes.
constexpr qsizetype kLecturesGardees = 20000;

}  // namespace

namespace {

Reglages ReglagesCourants() {
  // Looked up by their lower-case names: the lookup then makes no copy of
  // the name.
  return {Principale::Texte(QStringLiteral("descriptifaffaire")), Principale::TypesAct,
          Principale::Texte(QStringLiteral("termesactions")), Principale::Texte(QStringLiteral("nomactionperso"))};
}

bool Memes(const QString& a, const QString& b) { return a.isSharedWith(b) || a == b; }

// The readings kept, emptied together when a setting they depend on changes
// or when they are full.
struct Lectures {
  Reglages lus;
  QHash<QString, Lecture> seules;
  // A text asked with the same text followed by a blank (as the deal
  // analysis does): both readings kept under the first, found in one lookup.
  QHash<QString, std::pair<Lecture, Lecture>> paires;

  void Verifier(const Reglages& reglages) {
    const bool memes = Memes(reglages.etapes, lus.etapes) && Memes(reglages.types, lus.types) &&
                       Memes(reglages.termes, lus.termes) && Memes(reglages.nomPerso, lus.nomPerso);
    if (!memes || seules.size() + paires.size() >= kLecturesGardees) {
      lus = reglages;
      seules.clear();
      paires.clear();
    }
  }
  static Lectures& Courantes() {
    thread_local Lectures lectures;
    return lectures;
  }
};

Lecture LectureAvec(const Reglages& reglages, const QString& texte) {
  Lectures& lectures = Lectures::Courantes();
  lectures.Verifier(reglages);
  auto it = lectures.seules.constFind(texte);
  if (it == lectures.seules.cend()) it = lectures.seules.insert(texte, Lire(texte, reglages));
  return *it;
}

// suivant is texte followed by one blank.
bool SuiviDUnBlanc(const QString& texte, const QString& suivant) {
  return suivant.size() == texte.size() + 1 && suivant.back() == u' ' && QStringView(suivant).chopped(1) == texte;
}

// The readings of texte and of texte followed by a blank.
std::pair<Lecture, Lecture> PaireAvec(const Reglages& reglages, const QString& texte, const QString& suivi) {
  Lectures& lectures = Lectures::Courantes();
  lectures.Verifier(reglages);
  auto it = lectures.paires.constFind(texte);
  if (it == lectures.paires.cend()) it = lectures.paires.insert(texte, {Lire(texte, reglages), Lire(suivi, reglages)});
  return *it;
}

}  // namespace

// Translated at each call: the table may be loaded after a first reading.
QString TypeEvenement(const QString& texte) {
  const Lecture lecture = LectureAvec(ReglagesCourants(), texte);
  return lecture.traduire ? Traduire(lecture.valeur) : lecture.valeur;
}

QStringList TypesEvenement(const QStringList& textes) {
  const Reglages reglages = ReglagesCourants();
  // Few labels come back: each is translated once for the whole list.
  QHash<QString, QString> traductions;
  QStringList types;
  types.reserve(textes.size());
  const auto ajouter = [&](const Lecture& lecture) {
    if (!lecture.traduire) {
      types << lecture.valeur;
      return;
    }
    auto it = traductions.constFind(lecture.valeur);
    if (it == traductions.cend()) it = traductions.insert(lecture.valeur, Traduire(lecture.valeur));
    types << *it;
  };
  for (qsizetype i = 0; i < textes.size(); ++i) {
    const QString& texte = textes[i];
    if (i + 1 < textes.size() && SuiviDUnBlanc(texte, textes[i + 1])) {
      const auto [seule, suivie] = PaireAvec(reglages, texte, textes[i + 1]);
      ajouter(seule);
      ajouter(suivie);
      ++i;
      continue;
    }
    ajouter(LectureAvec(reglages, texte));
  }
  return types;
}
