/*
 * Builds the flat text lists of merge variables from one table of groups, in which each group and
 * variable carries a tag saying which list it belongs to. Construire walks that table once per
 * list, keeps what the tag admits and turns it into headers, blank separators and label-plus-token
 * items. The two list accessors cache its result, while CompleterListe copies a list and adds
 * numbered financial lines to it. Jeton and EstEntete read the items back purely from their text,
 * so the item layout written here and the parsing must change together.
 */
#include "templates/CatalogueVariables.h"

#include <vector>

namespace CatalogueVariables {

namespace {

// Used in two roles: as a tag on a group or variable, and as the name of the list being built.
// Deux is meant only as a tag, "present in both"; passing it to Construire would keep just the
// entries tagged Deux, not the union of the lists. The same label can lead to different tokens:
// "code Naf" is #naf# under Courte and #ape# under Complete.
enum Listes { Deux, Courte, Complete };

// One merge variable. The strings are literals, so the raw pointers stay valid for the whole run
// and nothing here owns memory. A row may leave out its last value, in which case libelleComplet
// stays null and both lists share libelle.
struct Variable {
  // Written with both hash signs, because it is copied unchanged to the end of the item and Jeton
  // returns it in that form.
  const char16_t* jeton;
  // Must hold no hash sign, since Jeton cuts at the first one, and must not start with a TAB,
  // since EstEntete would take the item for a header.
  const char16_t* libelle;
  // Tested after the group's own tag, so it can only narrow it: a variable tagged Deux inside a
  // Complete group still stays out of the short list.
  Listes listes;
  // Label of the full list when it differs from the shown one.
  const char16_t* libelleComplet = nullptr;
};

// A titled block of variables. The order of the groups, and of the variables inside each, is the
// order of the items in the lists.
struct Groupe {
  // Without the leading TAB, which Construire adds. A hash sign in a title would make Jeton return
  // a token for a header.
  const char16_t* titre;
  Listes listes;
  std::vector<Variable> variables;
};

// The single source of both lists. A token is not a unique key: #Langues# stands under CANDIDAT
// and again under DONNEES CROISEES with the same label, which gives two identical items in the
// full list.
const std::vector<Groupe>& Groupes() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // Adding or moving a row changes the item counts and positions of the lists it is tagged for.
  static const std::vector<Groupe> groupes{
      {u"MISE EN PAGE", Deux,
       {{u"#-SautDePage-#", u"Saut de page (à l'édition)", Deux},
        {u"#date#", u"Date du jour", Deux},
        {u"#datelong#", u"Date du jour longue", Complete}}},
      {u"DESTINATAIRE ET CONTACT", Deux,
       {{u"#titre#", u"Titre destinataire", Deux},
        {u"#titrelong#", u"Titre long destinataire", Deux},
        {u"#nom#", u"Nom destinataire", Deux},
        {u"#nommaj#", u"Nom en MAJ", Deux},
        {u"#prenom#", u"Prénom destinataire", Deux},
        {u"#fonction#", u"Fonction destinataire", Deux},
        {u"#adresse1#", u"Adresse ligne 1 destinataire", Deux},
        {u"#adresse2#", u"Adresse ligne 2 destinataire", Deux},
        {u"#cp#", u"Code postal Destinataire", Deux},
        {u"#ville#", u"Ville destinataire", Deux},
        {u"#pays#", u"Pays", Deux},
        {u"#email#", u"Email destinataire", Deux},
        {u"#mailto#", u"Email en hypertexte", Deux},
        {u"#telephone#", u"Téléphone ", Deux},
        {u"#mobile#", u"Mobile", Deux},
        {u"#raisonsociale#", u"Société destinataire", Deux},
        {u"#siret#", u"siret", Deux, u"Siret"},
        {u"#naf#", u"code Naf", Courte},
        {u"#free1#", u"Champ personnalisable 1", Courte},
        {u"#free2#", u"Champ personnalisable 2", Courte},
        {u"#free3#", u"Champ personnalisable 3", Courte},
        {u"#free4#", u"Champ personnalisable 4", Courte},
        {u"#free5#", u"Champ personnalisable 5", Courte},
        {u"#free6#", u"Champ personnalisable 6", Courte},
        {u"#siren#", u"Siren", Complete},
        {u"#ape#", u"code Naf", Complete},
        {u"#siteweb#", u"Site Internet ", Complete}}},
      {u"MES COORDONNEES", Deux,
       {{u"#monnom#", u"Mon nom", Deux},
        {u"#monprenom#", u"Mon prénom", Deux},
        {u"#masociete#", u"Ma société", Deux},
        {u"#monadresse1#", u"Mon adresse, ligne 1", Deux},
        {u"#monadresse2#", u"Mon adresse, ligne 2", Deux},
        {u"#moncp#", u"Mon code postal", Deux},
        {u"#maville#", u"Ma ville", Deux},
        {u"#monemail#", u"Mon E-mail", Deux},
        {u"#masignature#", u"Ma signature", Deux},
        {u"#monsiret#", u"Mon siret", Deux},
        {u"#monnaf#", u"Mon code Naf", Deux},
        {u"#montelephone#", u"Mon téléphone", Deux},
        {u"#monfax#", u"Mon fax", Deux},
        {u"#monsiteweb#", u"Mon site Internet", Complete}}},
      {u"CANDIDAT", Complete,
       {{u"#NomCV#", u"Nom du candidat ", Complete},
        {u"#PrenomCV#", u"Prénom du candidat", Complete},
        {u"#InitialesCV#", u"Initiales du candidat", Complete},
        {u"#CPCV#", u"Code postal du candidat", Complete},
        {u"#DepartementCV#", u"Département du candidat", Complete},
        {u"#CPaysCV#", u"Pays du candidat", Complete},
        {u"#DateNaissanceCV#", u"Date de naissance", Complete},
        {u"#LieuNaissanceCV#", u"Lieu de naissance", Complete},
        {u"#Age#", u"Age", Complete},
        {u"#Photographie#", u"Photographie du candidat", Complete},
        {u"#Etudes#", u"Etudes", Complete},
        {u"#Experience#", u"Expérience", Complete},
        {u"#Competences#", u"Compétences", Complete},
        {u"#Langues#", u"Langues", Complete},
        {u"#Divers#", u"Divers", Complete},
        {u"#Objectifs#", u"Objectifs", Complete},
        {u"#NationaliteCV#", u"Nationalité", Complete},
        {u"#SituationCV#", u"Situation familiale", Complete},
        {u"#NbEnfantsCV#", u"Nombre d'enfants", Complete},
        {u"#FonctionCV#", u"Fonction du candidat", Complete},
        {u"#FonctionCapsCV#", u"Fonction en MAJ", Complete},
        {u"#SexeCV#", u"Sexe", Complete},
        {u"#NiveauBacCV#", u"Niveau d'études (Bac +)", Complete},
        {u"#DateIntegrationCV#", u"Date d'intégration du CV", Complete},
        {u"#DateModificationCV#", u"Date de modification du CV", Complete},
        {u"#Secteur1CV#", u"Secteur 1", Complete},
        {u"#Secteur2CV#", u"Secteur 2", Complete},
        {u"#Pourcent1CV#", u"Pourcentage secteur 1", Complete},
        {u"#Pourcent2CV#", u"Pourcentage secteur 2", Complete},
        {u"#MobiliteCV#", u"Mobilité", Complete},
        {u"#DisponibiliteCV#", u"Disponibilité", Complete},
        {u"#PretentionsCV#", u"Prétentions", Complete},
        {u"#SocieteActuelleCV#", u"Société actuelle", Complete},
        {u"#StatutJuridiqueCV#", u"Statut juridique", Complete},
        {u"#NbExpCV#", u"Années d'expérience", Complete},
        {u"#StatutCV#", u"Statut du candidat", Complete},
        {u"#OrigineCV#", u"Origine du CV", Complete},
        {u"#UtilisateurCV#", u"Utilisateur du CV", Complete},
        {u"#Free1CV#", u"Champ libre 1 du candidat", Complete},
        {u"#Free2CV#", u"Champ libre 2 du candidat", Complete},
        {u"#Free3CV#", u"Champ libre 3 du candidat", Complete},
        {u"#Free4CV#", u"Champ libre 4 du candidat", Complete},
        {u"#ContenuCV#", u"Contenu du CV", Complete},
        {u"#NomFichierCV#", u"Nom du fichier du CV", Complete},
        {u"#emailCV#", u"Email du candidat", Complete},
        {u"#telephoneCV#", u"Téléphone du candidat", Complete},
        {u"#mobileCV#", u"Mobile du candidat", Complete}}},
      {u"EVENEMENTS - RDV", Deux,
       {{u"#JourJ#", u"Date de l'évènement", Deux},
        {u"#Heure#", u"Heure de l'évènement", Deux},
        {u"#TypedAction#", u"Type d'évènement", Deux},
        {u"#TexteAction#", u"Detail texte evènement", Deux}}},
      {u"AFFECTATIONS CANDIDATS - MISSIONS", Complete,
       {{u"#DateDeb#", u"Date de début de contrat", Complete},
        {u"#DateFin#", u"Date de fin de contrat", Complete},
        {u"#Duree#", u"Durée du contrat", Complete},
        {u"#TyepContrat#", u"Type de contrat", Complete},
        {u"#Nature#", u"Nature de la mission", Complete},
        {u"#Lieu#", u"Lieu de la mission", Complete},
        {u"#Cout#", u"Coût de la mission", Complete}}},
      {u"ELEMENTS FINANCIERS", Deux,
       {{u"#TotalHT#", u"Total HT élément financier", Deux},
        {u"#TotalTTC#", u"Total TTC élément financier", Deux},
        {u"#Pourcentage#", u"Pourcentage de remise", Deux},
        {u"#Conditions#", u"Conditions de règlement", Deux},
        {u"#MontantRegle#", u"Montant déjà réglé", Deux},
        {u"#ModeReglement#", u"Mode de règlement", Deux},
        {u"#DateReglement#", u"Date de règlement", Deux},
        {u"#DateCreation#", u"Date de création élément financier", Deux},
        {u"#Reference#", u"Référence de l'élément financier", Deux},
        {u"#Ref#", u"Référence interne élément financier", Deux},
        {u"#Numero#", u"Numéro incrémentiel de facture", Deux},
        {u"#Objet#", u"Objet du document financier", Deux}}},
      {u"POSTE A POURVOIR", Complete,
       {{u"#ReferenceAO#", u"ReferenceAO du poste ", Complete},
        {u"#RaisonSocialeAO#", u"Société du poste", Complete},
        {u"#FonctionAO#", u"Fonction du poste", Complete},
        {u"#TypeContratAO#", u"Type de contrat du poste", Complete},
        {u"#TypeAO#", u"Type du poste", Complete},
        {u"#EtatAO#", u"Etat du poste", Complete},
        {u"#DateCreationAO#", u"Date de création du poste", Complete},
        {u"#DateLimiteAO#", u"Date limite du poste", Complete},
        {u"#tarifAO#", u"Tarif du poste", Complete},
        {u"#LieuAO#", u"Lieu du poste", Complete},
        {u"#DatedebutAO#", u"Date de début du poste", Complete},
        {u"#DureeAO#", u"Durée du poste", Complete},
        {u"#HorairesAO#", u"Horaires du poste", Complete},
        {u"#NiveauEtudeAO#", u"Niveau d'études demandé", Complete},
        {u"#DiplomeAO#", u"Diplôme demandé", Complete},
        {u"#DomaineAO#", u"Domaine du poste", Complete},
        {u"#CompetencesAO#", u"Compétences demandées", Complete},
        {u"#TexteOriginalAO#", u"Texte original de l'annonce", Complete},
        {u"#CandidatsAO#", u"Candidats du poste", Complete},
        {u"#RemarquesAO#", u"Remarques sur le poste", Complete},
        {u"#UtilisateurAO#", u"Utilisateur du poste", Complete},
        {u"#raisonsocialeAO#", u"Société cliente du poste", Complete},
        {u"#sitewebAO#", u"Site Internet de la société", Complete},
        {u"#NomContactAO#", u"Contact du poste", Complete},
        {u"#adresse1AO#", u"Adresse ligne 1 de la société", Complete},
        {u"#adresse2AO#", u"Adresse ligne 2 de la société", Complete},
        {u"#cpAO#", u"Code postal de la société", Complete},
        {u"#villeAO#", u"Ville de la société", Complete},
        {u"#paysAO#", u"Pays de la société", Complete},
        {u"#emailAO#", u"Email de la société", Complete},
        {u"#telephoneAO#", u"Téléphone de la société", Complete},
        {u"#siretAO#", u"Siret de la société", Complete},
        {u"#sirenAO#", u"Siren de la société", Complete},
        {u"#nafAO#", u"Code Naf de la société", Complete},
        {u"#NomCAO#", u"Nom du contact", Complete},
        {u"#PrenomCAO#", u"Prénom du contact", Complete},
        {u"#TitreCAO#", u"Titre du contact", Complete},
        {u"#TelephoneCAO#", u"Téléphone du contact", Complete},
        {u"#MobileCAO#", u"Mobile du contact", Complete},
        {u"#EmailCAO#", u"Email du contact", Complete},
        {u"#FonctionCAO#", u"Fonction du contact", Complete},
        {u"#ServiceCAO#", u"Service du contact", Complete}}},
      {u"DONNEES CROISEES", Complete,
       {{u"#Certifications#", u"Certifications", Complete},
        {u"#Compétencesbasesdedonnées#", u"Compétences bases de données", Complete},
        {u"#Compétencesjuridiques#", u"Compétences juridiques", Complete},
        {u"#Compétenceslangages#", u"Compétences langages", Complete},
        {u"#Compétencesmanagement#", u"Compétences management", Complete},
        {u"#Compétencesméthodes#", u"Compétences méthodes", Complete},
        {u"#CompétencesOutils#", u"Compétences outils", Complete},
        {u"#Compétencesréseau#", u"Compétences réseau", Complete},
        {u"#Compétencessystème#", u"Compétences système", Complete},
        {u"#Comptesdivers#", u"Comptes divers", Complete},
        {u"#ComptesMédia#", u"Comptes média", Complete},
        {u"#ComptesPublics#", u"Comptes publics", Complete},
        {u"#Diplômesetbrevets#", u"Diplômes et brevets", Complete},
        {u"#Dispositionsdiverses#", u"Dispositions diverses", Complete},
        {u"#Domainesdecompétences#", u"Domaines de compétences", Complete},
        {u"#Domainesfonctionnels#", u"Domaines fonctionnels", Complete},
        {u"#Domainessectoriels#", u"Domaines sectoriels", Complete},
        {u"#Écolesetuniversités#", u"Écoles et universités", Complete},
        {u"#Fiabilitéd'intégration#", u"Fiabilité d'intégration", Complete},
        {u"#Fonctions#", u"Fonctions", Complete},
        {u"#Formationscomplémentaires#", u"Formations complémentaires", Complete},
        {u"#IntégrationdesCV#", u"Intégration des CV", Complete},
        {u"#Langues#", u"Langues", Complete},
        {u"#Loisirs#", u"Loisirs", Complete},
        {u"#Métiers#", u"Métiers", Complete},
        {u"#Niveauanglais#", u"Niveau anglais", Complete},
        {u"#Niveaulangue#", u"Niveau langue", Complete},
        {u"#ObsolescencedesCV#", u"Obsolescence des CV", Complete},
        {u"#Originedelacandidature#", u"Origine de la candidature", Complete},
        {u"#Outils#", u"Outils", Complete},
        {u"#Qualitéshumaines#", u"Qualités humaines", Complete},
        {u"#Secteur#", u"Secteur", Complete},
        {u"#Situationfamiliale#", u"Situation familiale", Complete},
        {u"#Sociétés#", u"Sociétés", Complete},
        {u"#Sociétésassurances#", u"Sociétés assurances", Complete},
        {u"#Sociétésbanque#", u"Sociétés banque", Complete},
        {u"#Sociétésdel'énergie#", u"Sociétés de l'énergie", Complete},
        {u"#Sociétésdeserviceinformatique#", u"Sociétés de service informatique", Complete},
        {u"#Sociétésdetélécommunication#", u"Sociétés de télécommunication", Complete},
        {u"#Sociétésdistribution#", u"Sociétés distribution", Complete},
        {u"#Sociétésetorgnismespubliques#", u"Sociétés et organismes publics", Complete},
        {u"#Sociétésimmobilier,construction#", u"Sociétés immobilier, construction", Complete},
        {u"#Sociétésindustriealimentaire#", u"Sociétés industrie alimentaire", Complete},
        {u"#Sociétésindustrielles#", u"Sociétés industrielles", Complete},
        {u"#Sociétésmédia#", u"Sociétés média", Complete},
        {u"#Sociétésmutuelles#", u"Sociétés mutuelles", Complete},
        {u"#Sociétéstransports#", u"Sociétés transports", Complete}}},
      {u"ORGANIGRAMME", Courte,
       {{u"#Direction#", u"Direction", Courte},
        {u"#Secretariat#", u"Secretariat", Courte},
        {u"#Comptabilite#", u"Comptabilité", Courte},
        {u"#Informatique#", u"Informatique", Courte},
        {u"#Ressourceshumaines#", u"Ressources humaines", Courte},
        {u"#Commercial#", u"Commercial", Courte},
        {u"#Juridique#", u"Juridique", Courte},
        {u"#Exploitation#", u"Exploitation", Courte},
        {u"#Approvisionnement#", u"Approvisionnement", Courte}}},
  };
  return groupes;
}

// True when an entry tagged listes belongs in liste. Deux passes for either list, while Courte
// against Complete, or the reverse, fails.
bool Dans(Listes listes, Listes liste) { return listes == Deux || listes == liste; }

// Label and token, the token aligned by TAB characters.
QString Item(const QString& libelle, const QString& jeton) {
  // The length counts the whole label, trailing blanks included, and the limits are exclusive.
  // "Pays" (4) gets three TABs, "Titre destinataire" (18) gets two, and "Code postal Destinataire"
  // (24) already falls in the one-TAB case.
  return libelle + (libelle.size() < 16 ? QStringLiteral("\t\t\t") : libelle.size() < 24 ? QStringLiteral("\t\t")
                                                                                         : QStringLiteral("\t")) +
         jeton;
}

// Filters twice, first by group and then by variable, and writes everything as plain strings. The
// kind of an item is afterwards known only from its text: a leading TAB, an empty string, or a
// label followed by a token.
QStringList Construire(Listes liste) {
  QStringList items;
  // Follows the groups kept rather than the loop position, so a skipped leading group would not
  // leave a blank item at the top of the list.
  bool premier = true;
  for (const Groupe& groupe : Groupes()) {
    if (!Dans(groupe.listes, liste)) continue;
    if (!premier) items << QString();
    premier = false;
    // Adds two items, the header and a blank one below it, before any variable is tested. A kept
    // group whose variables were all filtered out would therefore still show its title.
    items << u'\t' + QString::fromUtf16(groupe.titre) << QString();
    for (const Variable& v : groupe.variables) {
      if (!Dans(v.listes, liste)) continue;
      // Converted before the label because the separator test below needs it. That comparison is
      // exact and respects case, so renaming the token in the table would silently drop the
      // separator.
      const QString jeton = QString::fromUtf16(v.jeton);
      // The shown list parts the contact's variables from the company's.
      if (liste == Courte && jeton == u"#raisonsociale#") items << QString();
      // The alternative label applies only to the full list and only where one is given: #siret#
      // reads "siret" in the short list and "Siret" in the full one.
      const char16_t* libelle = liste == Complete && v.libelleComplet ? v.libelleComplet : v.libelle;
      items << Item(QString::fromUtf16(libelle), jeton);
    }
  }
  return items;
}

}  // namespace

// Built once, then returned by reference to the same unchanging list. The size adds up as 64
// variables, 6 headers with a blank after each, 5 blanks between groups and the extra one before
// #raisonsociale#: 64 + 12 + 5 + 1 = 82.
const QStringList& ListeCourte() {
  static const QStringList liste = Construire(Courte);
  return liste;
}

// Cached in the same way as the short list. It keeps 9 groups and 196 variables, hence 196 + 18 +
// 8 = 222 items; ORGANIGRAMME is left out, being tagged Courte.
const QStringList& ListeComplete() {
  static const QStringList liste = Construire(Complete);
  return liste;
}

// Returns a new list and leaves its argument alone, so the cached lists can be passed in. It is
// not idempotent: the item that triggers the insertion is kept, so a second pass over the result
// adds the 54 lines again.
QStringList CompleterListe(const QStringList& liste) {
  // The lambda runs once, at the first call; later calls reuse the same lines whatever list they
  // receive.
  static const QStringList lignes = [] {
    QStringList items;
    // Pairs each column name with the number of blanks between its label and its token. These
    // lines are padded with spaces, not with the TABs that Item uses.
    const struct {
      const char* nom;
      int blancs;
    } colonnes[] = {{"Article", 64}, {"Quantite", 63}, {"Montant", 64}, {"PUHT", 63}, {"TVA", 64}, {"TTC", 64}};
    for (int j = 1; j <= 9; ++j) {
      for (const auto& c : colonnes) {
        const QString libelle = QString::fromLatin1(c.nom) + QString::number(j);
        // The numbered label also serves as the token's name. "Article1" (8) plus 64 blanks and
        // "Quantite1" (9) plus 63 both put the hash sign at index 72; "PUHT1" (5) plus 63 and
        // "TVA1" (4) plus 64 both put it at 68.
        items << libelle + QString(c.blancs, u' ') + u'#' + libelle + u'#';
      }
    }
    return items;
  }();
  QStringList complete;
  // Reserves for one insertion, as with the short list: 82 + 54 = 136. With several matches the
  // list simply grows further.
  complete.reserve(liste.size() + lignes.size());
  for (const QString& item : liste) {
    complete << item;
    // Matches on the label text, not on #Objet#, so rewording that label in the table would stop
    // the insertion. In the short list this item closes ELEMENTS FINANCIERS, so the new lines land
    // inside that group, ahead of the blank that precedes ORGANIGRAMME. A list without a match
    // comes back with the same items.
    if (item.contains(u"Objet du document financier")) complete << lignes;
  }
  return complete;
}

// Works for both paddings, TABs or spaces, because it looks only for the first hash sign: "Pays",
// three TABs and "#pays#" give "#pays#". The closing hash sign is part of the result.
QString Jeton(const QString& item) {
  const qsizetype diese = item.indexOf(u'#');
  return diese < 0 ? QString() : item.mid(diese);
}

// Relies on Construire putting a TAB in front of titles only; in variable items the TABs come
// after the label. An empty separator gives false, so false does not by itself mean that the item
// is a variable.
bool EstEntete(const QString& item) { return item.startsWith(u'\t'); }

}  // namespace CatalogueVariables
