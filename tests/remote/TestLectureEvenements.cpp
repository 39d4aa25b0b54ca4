// Telvane's reading of event texts: the type label, the list line, and the
// company a new event's text names, looked up in a real database.

#include "TelvaneTest.h"
#include "remote/LectureEvenements.h"
#include "remote/ModSysteme.h"

namespace {

using remote::FormRemote;

QString T(const char* texte) { return QString::fromUtf8(texte); }

// The order of the rules decides, not the order of the words: "Envoi du devis par mail" is a quote
// although "mail" comes last in the text. Whoever adds or moves a rule changes the answer for
// texts that match several.
TEST(TypeEvenementTelvane, LaDerniereRegleQuiConvientDonneLeType) {
  // The labels in brackets are matched with their capitals: "(Mailing)" gives "Mailing" even
  // beside "salon", while "(mailing)" falls back to the ordinary word and gives "Contact E-mail".
  // A word that comes after 205 other characters is not read, and a text that no rule matches, the
  // empty one included, is "Divers".
  const std::pair<QString, const char*> cas[] = {
      {T("Appel du client pour un devis"), "Contact téléphonique"},
      {T("Rappel client"), "Divers"},
      {T("Envoi du devis par mail"), "Bon de commande / Devis"},
      {T("Pour info, réunion demain"), "Réunion"},
      {T("Relance (Mailing) du salon"), "Mailing"},
      {T("Relance (mailing)"), "Contact E-mail"},
      {T("Merci (Avis négatif) reçu"), "Avis négatif"},
      {QString(205, u'x') + T(" devis"), "Divers"},
      {QString(), "Divers"},
      // One row per group of rules.
      {T("Appeler Mme Durand"), "Contact téléphonique"},
      {T("Tél. au standard"), "Contact téléphonique"},
      {T("Création du tél. fixe"), "Divers"},
      {T("Réponse par e-mail"), "Contact E-mail"},
      {T("Propal envoyée"), "Bon de commande / Devis"},
      {T("Réception de la commande"), "Bon de commande / Devis"},
      {T("Facture impayée"), "Facturation / Règlement"},
      {T("Chèque reçu"), "Facturation / Règlement"},
      {T("Rendez-vous chez le client"), "Rendez-vous / Entretien"},
      {T("Réunion de chantier"), "Réunion"},
      {T("Livraison du matériel"), "Livraison"},
      {T("Colis égaré"), "Livraison"},
      {T("Souscription annuelle"), "Abonnement"},
      {T("Courrier recommandé"), "Courrier postal"},
      {T("CPG printemps"), "Campagne de communication"},
      {T("Session de formation Excel"), "Formation"},
      {T("Salon de l'habitat"), "Evènement"},
      {T("Réception annuelle"), "Evènement"},
      {T("Réception des vœux"), "Divers"},
      {T("En congés"), "Congés"},
      {T("Réponse à l'offre publique"), "Appel d'offre"},
      {T("Accueil standard : M. Leroy"), "Contact téléphonique"},
      // Words that overlap or share their beginning, found in one reading.
      {T("Télécolis de l'entrepôt"), "Livraison"},
      {T("Rappeler le client"), "Contact téléphonique"},
      {T("Fête"), "Evènement"},
      {T("Rappel de la réception"), "Evènement"},
      {T("Mailing envoyé"), "Contact E-mail"},
      {T("Colcolis réclamé"), "Livraison"},
      {T("Col de la Colombière"), "Divers"},
      {T("Devis2024 facture3"), "Facturation / Règlement"},
      // What follows " POUR " is not read.
      {T("Réunion pour le devis"), "Réunion"},
      {T("Pour le devis"), "Bon de commande / Devis"},
      {T("A pour devis"), "Bon de commande / Devis"},  // within the first five characters: not cut
      {T("Appel pour devis"), "Contact téléphonique"},  // the blank before "pour" stays
      {T("Devis rédigé pour"), "Bon de commande / Devis"},
      {T("Pour"), "Divers"},
      // The text is read between two blanks.
      {T("Dernier appel"), "Contact téléphonique"},
      {T("Un colis"), "Livraison"},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(remote::TypeEvenement(texte), T(attendu)) << qPrintable(texte);
}

// The blanks left around a cut are kept, hence the expected " rendez-vous à 10h " with one at each
// end. A line break becomes a single blank, underscores vanish, and the text stops at the first
// opening bracket, round or square.
TEST(ResumerDetailTelvane, RaccourcitSansRienRogner) {
  const std::pair<const char*, const char*> cas[] = {
      {"Appel téléphonique de M. X, à rappeler", "Appel téléphonique de M. X, à rappeler"},
      {"Client, rendez-vous à 10h [Origine:Outlook]", " rendez-vous à 10h "},
      {"Réunion (projet) suivi (OTL 12)", "Réunion "},
      {"Objet : devis\r\nà relancer", " devis à relancer"},
      {"mot_de_passe", "motdepasse"},
      {"", ""},
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(remote::ResumerDetail(T(texte)), T(attendu)) << texte;
  // A comma beyond the 99th character cuts nothing.
  const QString long_ = QString(120, u'a') + QStringLiteral(", fin");
  EXPECT_EQ(remote::ResumerDetail(long_), long_);
}

class SocietesPossibles : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    // OuvrirBase takes no path: it finds the database through the folder set here, so this must
    // come first. The function under test reaches the same file in the same way.
    FormRemote::Instance().DefinirChemin(DossierAvecBase(QStringLiteral("base")));
    auto base = remote::OuvrirBase();
    // A fatal failure in SetUp keeps the test body from running, and the inserts below never use a
    // null connection.
    ASSERT_TRUE(base);
    // The names are chosen to collide: three contain "Alpha", "100% Bio_Sud" holds both SQL
    // wildcards as plain characters, and "Société Alpha" begins with the very word that introduces
    // a company in the texts.
    const std::pair<int, const char*> societes[] = {
        {1, "ALPHA"},        {2, "Alpha Conseil"}, {3, "Bêta Industries"}, {4, "100% Bio_Sud"},
        {5, "X"},            {6, "Durand SA"},     {7, "Omega"},           {8, "Pierre et Fils"},
        {9, "Société Alpha"}};
    for (const auto& [num, nom] : societes)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (?, ?)"),
                                 {num, T(nom)}));
    // Two contacts named Durand work for different companies, and neither company 7 nor its name
    // says so. "RDV M Durand" must therefore offer both "Durand SA" and "Omega".
    const std::tuple<int, const char*, const char*> contacts[] = {
        {6, "DURAND", "Pierre"}, {7, "Durand", "Marie"}, {3, "MARTIN", "Jean-Paul"}, {2, "Leroy", "Anne"},
        {8, "Lefèvre", "Paul"}};
    for (const auto& [numSoc, nom, prenom] : contacts)
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom) VALUES (?, ?, ?)"),
                                 {numSoc, T(nom), T(prenom)}));
  }
};

// The number answered and the list are two results that can differ: "Marti" finds company 3
// through its contact MARTIN and "Bio" finds company 4 inside its name, yet both leave the list
// empty. Only the beginning of the text counts, so "société Alpha" after six other words gives -1.
// Typed wildcards are plain characters: "____ %%%" matches nothing instead of everything.
TEST_F(SocietesPossibles, LesPremiersMotsDuTexteNommentLaSocieteEtSesCandidates) {
  struct Cas {
    const char* texte;
    qint64 num;
    // Each name ends with a semicolon, the last one too, and no candidate is the empty string.
    const char* candidats;
  };
  const Cas cas[] = {
      {"@dupont Voir société Alpha demain", 1, "ALPHA;Alpha Conseil;"},
      {"Voir société Alp", 1, "ALPHA;Alpha Conseil;"},
      {"rdv avec la société", 5, "X;"},
      {"RDV M Durand", 6, "Durand SA;Omega;"},
      {"Pierre Durand a appelé", 6, "Durand SA;Pierre et Fils;"},
      {"Marie appelle demain", 7, "Omega;"},
      {"Rappelez Omega", 7, "Omega;"},
      {"Contacter Marti", 3, ""},
      // A contact's name begins with the word by its search key, accents
      // folded as the typed word's are.
      {"Rdv chez Lefevre", 8, ""},
      {"Livraison chez Bio demain", 4, ""},
      {"rdv chez 100%", 4, "100% Bio_Sud;"},
      {"un deux trois quatre cinq six société Alpha", -1, ""},
      {"Février Durand", -1, ""},
      {"rdv chez ____ %%%", -1, ""},
      {"@dupont", -1, ""},
      {"", -1, ""},
  };
  for (const Cas& c : cas) {
    // Leftovers from an earlier search are put in the shared list on purpose: the call must
    // replace them, even when the text names no company.
    FormRemote::Instance().ListeSocPossibles = QStringLiteral("reste;");
    EXPECT_EQ(remote::TrouverSocietesPossibles(T(c.texte)), c.num) << c.texte;
    EXPECT_EQ(FormRemote::Instance().ListeSocPossibles, T(c.candidats)) << c.texte;
  }
}

}  // namespace
