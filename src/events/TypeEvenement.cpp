// The type of an event, read from its text: the journal has no type column.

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

template <size_t N>
void Appliquer(const Regle (&regles)[N], const QString& texte, const QString*& resultat) {
  for (const Regle& regle : regles) {
    if (!texte.contains(QStringView(regle.present))) continue;
    if (regle.absent && texte.contains(QStringView(regle.absent))) continue;
    resultat = regle.libelle;
  }
}

bool Contient(const QString& texte, const char16_t* mot) { return texte.contains(QStringView(mot)); }

QString TypeParMotsCles(const QString& prepare) {
  static const QString kDivers = QStringLiteral("Divers");
  const QString* resultat = &kDivers;
  if (Contient(prepare, u"COLLOQUE")) resultat = &kEvenement;
  if (Contient(prepare, u" MADAME ") || Contient(prepare, u" BONJOUR ")) resultat = &kLettre;
  if (prepare.startsWith(u" SUJET ")) resultat = &kSujet;
  Appliquer(kRegles, prepare, resultat);
  if (Contient(prepare, u"APPELER") || Contient(prepare, u" MESS ")) resultat = &kTelephone;
  Appliquer(kReglesSuite, prepare, resultat);
  if (Contient(prepare, u"RDV") && !Contient(prepare, u"CONFIRMATION") && !Contient(prepare, u"PROPOSITION") &&
      !Contient(prepare, u"PROPOSE"))
    resultat = &kRendezVous;
  Appliquer(kReglesFin, prepare, resultat);
  return *resultat;
}

}  // namespace

QString TypeEvenement(const QString& texte) {
  QString etapes = Principale::Texte(QStringLiteral("Descriptifaffaire"));
  etapes.replace(u'/', u' ');
  if (QString(u'|' + etapes).contains(u'|' + texte + u';')) return texte;
  const QStringList types = Principale::TypesAct.split(u',');
  for (const QString& type : types) {
    if (!type.isEmpty() && texte.contains(u'(' + type + u')')) return type;
  }

  QString prepare = LectureTexte::TextePrepare(texte.left(200));
  const qsizetype pour = prepare.indexOf(QStringLiteral(" POUR "));
  if (pour + 1 > 5) prepare.truncate(pour + 1);
  QString resultat = TypeParMotsCles(prepare);

  const QString termes = Principale::Texte(QStringLiteral("TermesActions"));
  const QString nomPerso = Principale::Texte(QStringLiteral("NomActionPerso"));
  if (!termes.isEmpty() && !nomPerso.isEmpty()) {
    for (const QString& terme : termes.split(u',')) {
      if (prepare.contains(LectureTexte::Cle(terme))) resultat = nomPerso;
    }
  }
  return Traduire(resultat);
}
