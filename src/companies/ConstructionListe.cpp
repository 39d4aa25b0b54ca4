#include "companies/ConstructionListe.h"

#include "companies/CacheListe.h"
#include "companies/RechercheSocietes.h"
#include "companies/ReglesListe.h"
#include "core/FiltreSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/OrdreFrancais.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"
#include "shell/NomsShell.h"

#include <QFileInfo>
#include <QTimer>
#include <QTreeWidgetItem>
#include <cstdint>
#include <unordered_map>

namespace {

using namespace ReglesListe;

const QString kAccueil = NomsShell::Accueil::Nom;
const QString kCategoriesLourdes = QStringLiteral("CategoriesLourdes");
// A category count slower than this (5 hundred-thousandths of a day) puts
// the program in fast mode.
constexpr qint64 kDureeLenteMs = 4320;
constexpr qint64 kPasProgression = 1000;
constexpr int kNoeudsToutDeplier = 200;
constexpr qsizetype kRechercheMinInternet = 2;

bool AccueilCharge() { return Fenetres::FormChargee(kAccueil); }

void InfoAccueil(const QString& texte) {
  if (AccueilCharge()) Fenetres::Appeler(kAccueil, NomsShell::Accueil::DefinirInfo, texte);
}

QString ChargementDesDonnees(const char* etape) {
  return Traduire(QStringLiteral("Chargement des données")) + QStringLiteral(" (") + QString::fromLatin1(etape) + u')';
}

// The rights that limit what a user sees: someone else's companies (right
// 12) and those of other services (right 13).
bool VoitTout() {
  return Habilitation(Droit::ConsultationAutrui) &&
         (Habilitation(Droit::VisibiliteService) || Principale::MonService().isEmpty());
}

QString Citer(const QString& nom) { return u'"' + QString(nom).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

bool EstChiffre(const QString& cle) { return cle >= u"0" && cle <= u"9"; }

bool EstLettreLatine(const QString& cle) { return cle.size() == 1 && cle.at(0) >= u'A' && cle.at(0) <= u'Z'; }

}  // namespace

ConstructionListe::ConstructionListe(ArbreSocietes& arbre, EtatListe& etat, EcranListe& ecran)
    : m_arbre(arbre), m_etat(etat), m_ecran(ecran) {
  m_arbre.DefinirCompletion([this](QList<ArbreSocietes::Attente>& attentes) { return CompleterFeuilles(attentes); });
}

bool ConstructionListe::Executer() {
  if (Principale::EstInstanceAuto()) return true;
  if (m_enCours) {
    m_redemandee = true;
    return true;
  }
  m_enCours = true;
  bool vivant = true;
  do {
    m_redemandee = false;
    vivant = Reconstruire();
  } while (vivant && m_redemandee);
  if (vivant) m_enCours = false;
  return vivant;
}

bool ConstructionListe::PeutLireCache(const QString& recherche) const {
  const int mode = m_etat.ModeListe;
  return m_etat.GroupeOuvert.isEmpty() && recherche.isEmpty() && Principale::Filtre.isEmpty() &&
         (mode == ParCategorie || mode == ParLettre || mode == ParContact) &&
         Principale::Coche(QStringLiteral("ModeRapide")) && VoitTout() &&
         QFileInfo::exists(Fichiers::FichierCacheListe(mode));
}

bool ConstructionListe::Reconstruire() {
  m_etat.ModeListe = ModeDuRegroupement(m_etat.Regroupement);
  m_ecran.MarquerFiltre(!Principale::Filtre.isEmpty());
  const QString rechercheSaisie = m_ecran.TexteRecherche();
  m_etat.RechercheAffichee = !rechercheSaisie.isEmpty();
  if (PeutLireCache(rechercheSaisie)) {
    CacheListe::Lire(m_arbre, m_etat, m_ecran, m_etat.ModeListe);
    return true;
  }

  m_etat.NbOccurrences = 0;
  m_categoriesMontrees = false;
  m_vueAvant = m_arbre.EtatVue();
  m_arbre.Vider();
  m_ecran.Sablier(true);
  if (!m_ecran.LaisserPasser()) return false;
  m_arbre.Suspendre();
  m_droitsProprietaires.clear();

  auto base = OuvrirBase();
  if (!base) {  // the opening told the user
    m_arbre.Reprendre();
    m_ecran.Sablier(false);
    return true;
  }
  m_echec = ErreurBase();
  QString recherche;
  if (!rechercheSaisie.isEmpty()) recherche = RechercheSocietes::Resoudre(base.get(), m_etat, m_ecran);

  RequetesListe::Contexte contexte;
  const bool pret = PreparerContexte(base.get(), contexte);
  Principale::Public.DefinirTexte(kCategoriesLourdes, QString());

  Requete requete;
  m_sansTextes = false;
  if (recherche.isEmpty()) {
    InfoAccueil(ChargementDesDonnees("4a"));
    if (pret) PasseGroupes(*base, contexte);
    requete = RequetesListe::Societes(contexte);
  } else if (LitSansTextes(contexte)) {
    m_sansTextes = true;
    requete = RequetesListe::RechercheSansTextes(m_etat.ResultatRecherche,
                                                 Schema::IndexPresent(*base, Schema::kIndexSocietesNumCategorie));
  } else {
    requete = RequetesListe::Recherche(contexte, m_etat.ResultatRecherche);
  }
  if (m_echec.EstErreur()) return SignalerEchec(m_echec);

  QList<LigneSociete> societes;
  SocietesSansTextes sansTextes;
  bool lignesDeContacts = false;
  if (pret) {
    Enregistrements lignes = base->OuvrirEnregistrements(requete.sql, requete.parametres);
    const bool lu = lignes.EstOuvert() && (m_sansTextes ? LireSansTextes(lignes, sansTextes)
                                                        : LireSocietes(lignes, societes, lignesDeContacts));
    if (!lu) return SignalerEchec(lignes.Erreur());
  } else if (base->DerniereErreur().EstErreur()) {
    return SignalerEchec(base->DerniereErreur());
  } else {
    return SignalerEchec(ErreurBase{GenreErreur::Autre, 0, QStringLiteral("regroupement inconnu")});
  }
  InfoAccueil(ChargementDesDonnees("4b"));
  switch (m_sansTextes ? PasseSansTextes(sansTextes) : PasseSocietes(societes, lignesDeContacts)) {
    case FinPasse::EcranFerme: return false;
    case FinPasse::Interrompue: m_arbre.Reprendre(); return true;
    case FinPasse::Complete: break;
  }
  return Terminer(recherche);
}

// A filter SQLite refuses is the user's to mend; a database that cannot be
// read now is not, and the filter stays as it is.
bool ConstructionListe::SignalerEchec(const ErreurBase& erreur) {
  m_arbre.Reprendre();
  m_ecran.Sablier(false);
  AfficherMessage(EstRefusSQL(erreur) ? QStringLiteral("Combinaison de recherche trop complexe")
                                      : TexteBaseIndisponible(erreur),
                  0);
  return true;
}

// The grouping column of the column grouping must be one of Societes: it is
// written into the statements as a name.
bool ConstructionListe::PreparerContexte(Base* base, RequetesListe::Contexte& contexte) const {
  if (!base) return false;
  contexte.mode = m_etat.ModeListe;
  contexte.conditionFiltre = FiltreSocietes::Condition(Principale::Filtre);
  if (contexte.mode != ParColonne) return true;
  for (const QString& colonne : base->Colonnes(QStringLiteral("Societes"))) {
    if (colonne.compare(m_etat.Regroupement, Qt::CaseInsensitive) == 0) {
      contexte.colonne = Citer(colonne);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- groups

void ConstructionListe::PasseGroupes(Base& base, RequetesListe::Contexte& contexte) {
  const int mode = contexte.mode;
  if (mode == ParRegion || (mode != ParColonne && !contexte.conditionFiltre.isEmpty())) return;

  const QList<Groupe> groupes = LireGroupes(base, RequetesListe::Groupes(contexte));
  if (mode == ParCategorie && !groupes.isEmpty()) {
    m_etat.ListeCategories.clear();
    m_etat.MenuCatItem.clear();
  }
  QString lourdes;
  for (const Groupe& groupe : groupes) {
    if (!m_arbre.Existe(groupe.cle) && !CreerGroupe(groupe.cle)) continue;
    if (mode == ParCategorie) {
      m_etat.ListeCategories << groupe.cle;
      m_etat.MenuCatItem << groupe.cle;
    }
    if (groupe.nb > kSeuilGroupeLourd) MarquerLourd(groupe, lourdes, contexte);
  }
  if (mode == ParCategorie && !groupes.isEmpty()) {
    m_etat.TerminerCategories();
    m_ecran.CategoriesChangees();
    m_categoriesMontrees = true;
  }
  if (lourdes.startsWith(u',')) lourdes.remove(0, 1);
  Principale::Public.DefinirTexte(kCategoriesLourdes, lourdes);
}

// The rows of the count query, gathered by group key in the order the keys
// first come (values that differ only by case or punctuation make one group).
QList<ConstructionListe::Groupe> ConstructionListe::LireGroupes(Base& base, const Requete& requete) {
  struct Ligne {
    QVariant valeur;
    qint64 nb;
  };
  QList<Ligne> lignes;
  const QDateTime avant = Horloge::Maintenant();
  {
    Enregistrements e = base.OuvrirEnregistrements(requete.sql, requete.parametres);
    if (m_etat.ModeListe == ParCategorie && avant.msecsTo(Horloge::Maintenant()) > kDureeLenteMs) {
      Principale::Perso.DefinirCoche(QStringLiteral("ModeRapide"), 1);
      if (Fenetres::Charger(NomsShell::FormBasDePage::Nom))
        Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::DefinirInfoSysteme, QStringLiteral("Mode optimisé (Auto)"));
    }
    for (; !e.EstFin(); e.Suivant()) lignes.append({e.Champ(QStringLiteral("Valeur")), e.Entier(QStringLiteral("nb"))});
    if (e.Erreur().EstErreur() || !e.EstOuvert()) {
      m_echec = e.Erreur().EstErreur() ? e.Erreur() : base.DerniereErreur();
      return {};
    }
  }
  QList<Groupe> groupes;
  QHash<QString, qsizetype> index;
  for (Ligne& ligne : lignes) {
    const std::optional<QString> cle = CleDeGroupe(base, ligne.valeur);
    if (!cle) continue;
    auto trouve = index.constFind(*cle);
    if (trouve == index.cend()) {
      index.insert(*cle, groupes.size());
      groupes.append({*cle, 0, {}});
      trouve = index.constFind(*cle);
    }
    Groupe& groupe = groupes[trouve.value()];
    groupe.nb += ligne.nb;
    groupe.valeurs << ligne.valeur;
  }
  return groupes;
}

// The group a count row goes to; nothing for a row the grouping leaves out.
std::optional<QString> ConstructionListe::CleDeGroupe(Base& base, QVariant& valeur) {
  const QString& ouvert = m_etat.GroupeOuvert;
  switch (m_etat.ModeListe) {
    case ParColonne:
      return CleColonne(m_etat.Regroupement, valeur);
    case ParCategorie: {
      QString cle = valeur.isNull() ? kSansValeur : CleCategorie(valeur.toString());
      if (cle == ouvert) return std::nullopt;
      if (EstCodeNumerique(cle)) RenommerCategorieNumerique(base, cle, valeur);
      return cle;
    }
    case ParLettre: {
      const QString cle = valeur.isNull() ? kSansValeur : TraitementChaines::NormaliserTexte(valeur.toString());
      if (cle.isEmpty() || EstChiffre(cle) || cle == ouvert) return std::nullopt;
      return cle;
    }
    case ParContact: {
      const QString cle = valeur.toString().toUpper();
      if (valeur.isNull() || !EstLettreLatine(cle) || cle == ouvert) return std::nullopt;
      return cle;
    }
    default:
      return std::nullopt;
  }
}

// A category made of digits alone cannot be told from a count in the tree:
// it becomes "N" and its digits, in the database too.
void ConstructionListe::RenommerCategorieNumerique(Base& base, QString& cle, QVariant& valeur) {
  const QString nouvelle = u'N' + cle;
  // Not renamed in the database (busy, read-only): the companies, still
  // under the digits there, stay under them here too.
  if (!base.Executer(QStringLiteral("UPDATE Societes SET Categorie = ?, DtMAJ = ? WHERE Categorie = ?"),
                     {nouvelle, Horloge::MaintenantTexteBase(), valeur}))
    return;
  cle = nouvelle;
  valeur = nouvelle;
}

QTreeWidgetItem* ConstructionListe::CreerGroupe(const QString& cle) {
  QString parent;
  if (m_etat.ModeListe == ParCategorie && Principale::SousCat() && cle != kSansValeur && cle.contains(u' ') &&
      !cle.at(0).isDigit()) {
    parent = cle.left(cle.indexOf(u' '));
    if (!m_arbre.Existe(parent)) {
      if (QTreeWidgetItem* racine = m_arbre.Ajouter(QString(), parent, parent, kImageGroupe))
        ArbreSocietes::DefinirCouleurTexte(*racine, CouleurGroupe(parent));
    }
  }
  QTreeWidgetItem* noeud =
      m_arbre.Ajouter(parent, cle, TexteGroupe(m_etat.ModeListe, m_etat.Regroupement, cle), kImageGroupe);
  if (!noeud) return nullptr;
  // Only the category grouping colours the groups of its count.
  ArbreSocietes::DefinirCouleurTexte(*noeud, m_etat.ModeListe == ParCategorie ? CouleurGroupe(cle) : kBleu);
  return noeud;
}

// A heavy group shows a placeholder for its companies, which the companies
// query leaves out; the group the user opened is shown whole instead.
void ConstructionListe::MarquerLourd(const Groupe& groupe, QString& lourdes, RequetesListe::Contexte& contexte) {
  if (groupe.cle == m_etat.GroupeOuvert) return;
  lourdes += QStringLiteral(",'") + groupe.cle + u'\'';
  contexte.valeursLourdes << groupe.valeurs;
  m_arbre.Ajouter(groupe.cle, ClePlaceholder(groupe.cle), TextePlaceholder(groupe.nb));
  m_etat.NbOccurrences += groupe.nb;
}

// ---------------------------------------------------------------- companies

bool ConstructionListe::EstVisible(const QString& proprietaire, const QString& categorie) {
  return VisibiliteSociete::ProprietaireAdmis(proprietaire, categorie);
}

// All the rows at once, the result closed before anything is drawn. False
// when reading failed.
bool ConstructionListe::LireSocietes(Enregistrements& lignes, QList<LigneSociete>& societes, bool& lignesDeContacts) {
  if (lignes.Erreur().EstErreur()) return false;
  auto index = [&](const char* nom) { return lignes.IndexChamp(QString::fromLatin1(nom)); };
  const int mode = m_etat.ModeListe;
  lignesDeContacts = index("Prenom") >= 0;
  // Only the columns the grouping and the leaves show, each found once.
  const int num = index("Num"), proprietaire = index("Proprietaire"), categorie = index("Categorie");
  const int regroupement = mode == ParColonne ? index("ValeurRegroupement") : -1;
  const bool region = mode != ParColonne && mode != ParCategorie && mode != ParLettre && mode != ParContact;
  const int cp = region ? index("CP") : -1, pays = region ? index("Pays") : -1;
  const int raisonSociale = !lignesDeContacts || mode == ParLettre ? index("RaisonSociale") : -1;
  const int nom = lignesDeContacts || mode == ParContact ? index("Nom") : -1;
  const int prenom = lignesDeContacts ? index("Prenom") : -1, fonction = lignesDeContacts ? index("Fonction") : -1;
  const int numSoc = lignesDeContacts ? index("NumSoc") : -1;
  const int nomContact = lignesDeContacts ? -1 : index("NomContact");
  // Categories and owners repeat from row to row: each distinct one is made
  // a text once, and the rows share it.
  TextesDistincts proprietaires, categories;
  const auto partage = [&lignes](TextesDistincts& textes, int index) {
    return index < 0 ? QString() : textes.Texte(textes.Indice(lignes.Octets(index)));
  };
  // By category a company row keeps its leaf text alone: its name and its
  // contact are not kept until the pass.
  const bool texteSeul = mode == ParCategorie && !lignesDeContacts;
  for (; !lignes.EstFin(); lignes.Suivant()) {
    LigneSociete& ligne = societes.emplaceBack();
    ligne.num = lignes.Champ(num);
    ligne.proprietaire = partage(proprietaires, proprietaire);
    ligne.categorie = partage(categories, categorie);
    if (texteSeul) {
      ligne.texte = TexteSociete(ParCategorie, lignes.Texte(raisonSociale), lignes.Texte(nomContact));
      continue;
    }
    ligne.raisonSociale = lignes.Texte(raisonSociale);
    ligne.nom = lignes.Texte(nom);
    ligne.cp = lignes.Texte(cp);
    ligne.pays = lignes.Texte(pays);
    ligne.prenom = lignes.Texte(prenom);
    ligne.fonction = lignes.Texte(fonction);
    ligne.nomContact = lignes.Texte(nomContact);
    if (regroupement >= 0) ligne.valeurRegroupement = lignes.Champ(regroupement);
    if (numSoc >= 0) ligne.numSoc = lignes.Champ(numSoc).toLongLong();
  }
  const bool lu = !lignes.Erreur().EstErreur();
  lignes.Fermer();
  return lu;
}

ConstructionListe::FinPasse ConstructionListe::PasseSocietes(const QList<LigneSociete>& lignes, bool lignesDeContacts) {
  if (lignes.isEmpty()) return FinPasse::Complete;
  m_ecran.MasquerBaseVide();
  const int mode = m_etat.ModeListe;
  const qint64 numCarte = m_ecran.NumCarte().toLongLong();
  // Right 13 is read once per pass; the service's answer once per owner and
  // rebuild.
  const bool restreint = !Habilitation(Droit::VisibiliteService);
  const auto serviceAccepte = [this](const QString& proprio) { return ServiceAccepte(proprio); };
  QVariant sourcePrecedente;
  QString categoriePrecedente, cle, clePrecedente;
  bool premiere = true;
  // A search that finds many companies shows its groups at once; the leaves
  // of a group are made when it is first expanded.
  const bool plusTard = m_etat.RechercheAffichee && lignes.size() >= kNoeudsToutDeplier;
  if (plusTard) m_arbre.PrevoirAttentes(lignes.size());
  else m_arbre.Prevoir(lignes.size());

  for (const LigneSociete& ligne : lignes) {
    const QVariant& num = ligne.num;
    if (num.isNull()) return FinPasse::Interrompue;
    const QString& proprietaire = ligne.proprietaire;
    if (restreint && !VisibiliteSociete::ServiceAdmis(proprietaire, serviceAccepte)) continue;

    const QString& categorie = ligne.categorie;
    if (EstVisible(proprietaire, categorie)) {
      // The value the group comes from; by category the category itself,
      // compared as a text.
      bool autreSource = premiere;
      if (mode == ParCategorie) {
        autreSource = autreSource || categorie != categoriePrecedente;
        if (autreSource) categoriePrecedente = categorie;
      } else {
        QVariant source;
        switch (mode) {
          case ParColonne: source = ligne.valeurRegroupement; break;
          case ParLettre: source = ligne.raisonSociale.left(1); break;
          case ParContact: source = ligne.nom.left(1); break;
          default: source = QString(ligne.cp + u'\x1f' + ligne.pays);
        }
        autreSource = autreSource || source != sourcePrecedente;
        if (autreSource) sourcePrecedente = source;
      }
      if (autreSource) {
        switch (mode) {
          case ParColonne: cle = CleColonne(m_etat.Regroupement, sourcePrecedente); break;
          case ParCategorie: cle = CleCategorie(categorie); break;
          case ParLettre:
          case ParContact: cle = CleLettre(sourcePrecedente.toString()); break;
          default: cle = CleRegion(ligne.cp, ligne.pays);
        }
      }
      if (premiere || cle != clePrecedente) {
        if (!m_arbre.Existe(cle)) {
          if (QTreeWidgetItem* groupe =
                  m_arbre.Ajouter(QString(), cle, TexteGroupe(mode, m_etat.Regroupement, cle), kImageGroupe)) {
            ArbreSocietes::DefinirCouleurTexte(*groupe, CouleurGroupe(cle));
            if (mode == ParRegion && EstEtranger(ligne.pays)) ArbreSocietes::DefinirGras(*groupe, true);
          }
        }
        clePrecedente = cle;
        premiere = false;
      }
      const qint64 numero = num.toLongLong();
      const bool carte = !lignesDeContacts && numCarte != 0 && numero == numCarte;
      const QString texte = lignesDeContacts        ? TexteContact(ligne.nom, ligne.prenom, ligne.fonction)
                            : mode == ParCategorie ? ligne.texte
                                                   : TexteSociete(mode, ligne.raisonSociale, ligne.nomContact);
      QTreeWidgetItem* feuille = nullptr;
      if (plusTard || lignesDeContacts) {
        const QString cleFeuille = lignesDeContacts ? CleContact(ligne.numSoc, numero) : CleSociete(numero);
        if (plusTard)
          m_arbre.AjouterPlusTard(cle, cleFeuille, texte, kImageFeuille, carte ? kFondSocieteAffichee : -1);
        else
          feuille = m_arbre.Ajouter(cle, cleFeuille, texte, kImageFeuille);
      } else {
        feuille = m_arbre.AjouterSociete(cle, numero, texte, kImageFeuille);
      }
      if (feuille && carte) ArbreSocietes::DefinirCouleurFond(*feuille, kFondSocieteAffichee);
    }
    ++m_etat.NbOccurrences;
    if (m_etat.NbOccurrences % kPasProgression == 0 && !Progresser()) return FinPasse::EcranFerme;
  }
  return FinPasse::Complete;
}

// The companies of a large search by category, whose names are read when
// their group is first expanded: the groups are made as their first company
// comes, as the pass above makes them, and each group then takes its
// companies at once, in the order they came.
int ConstructionListe::TextesDistincts::Indice(QByteArrayView octets) {
  if (octets.isNull()) {
    if (m_nul < 0) {
      m_nul = int(m_textes.size());
      m_textes.emplace_back();
    }
    return m_nul;
  }
  const std::string_view vue(octets.data(), size_t(octets.size()));
  if (const auto trouve = m_indices.find(vue); trouve != m_indices.end()) return trouve->second;
  const int indice = int(m_textes.size());
  // Empty but not null for an empty text, as Enregistrements::Texte gives it.
  m_textes.push_back(QString::fromUtf8(octets));
  m_indices.emplace(std::string(vue), indice);
  return indice;
}

// The rows of a large search: their number, and each category and owner
// text made once.
bool ConstructionListe::LireSansTextes(Enregistrements& lignes, SocietesSansTextes& societes) {
  if (lignes.Erreur().EstErreur()) return false;
  const int num = lignes.IndexChamp(QStringLiteral("Num")), categorie = lignes.IndexChamp(QStringLiteral("Categorie")),
            proprietaire = lignes.IndexChamp(QStringLiteral("Proprietaire"));
  for (; !lignes.EstFin(); lignes.Suivant()) {
    SocietesSansTextes::Ligne& ligne = societes.lignes.emplace_back();
    // The number read as a number: its text, asked only when it reads as 0,
    // tells NULL apart without the engine writing every number as a text.
    ligne.num = lignes.Entier(num);
    ligne.numNul = ligne.num == 0 && lignes.Octets(num).isNull();
    ligne.categorie = societes.categories.Indice(lignes.Octets(categorie));
    ligne.proprietaire = societes.proprietaires.Indice(lignes.Octets(proprietaire));
  }
  const bool lu = !lignes.Erreur().EstErreur();
  lignes.Fermer();
  return lu;
}

ConstructionListe::FinPasse ConstructionListe::PasseSansTextes(const SocietesSansTextes& societes) {
  if (societes.lignes.empty()) return FinPasse::Complete;
  m_ecran.MasquerBaseVide();
  const qint64 numCarte = m_ecran.NumCarte().toLongLong();
  const bool restreint = !Habilitation(Droit::VisibiliteService);
  const auto serviceAccepte = [this](const QString& proprio) { return ServiceAccepte(proprio); };
  struct GroupeLu {
    QString cle;
    QList<ArbreSocietes::Attente> feuilles;
  };
  std::vector<GroupeLu> groupes;
  // The group of each category as written, found when its first company
  // comes.
  std::vector<int> groupeDe(size_t(societes.categories.Nombre()), -1);
  for (const SocietesSansTextes::Ligne& ligne : societes.lignes) {
    if (ligne.numNul) return FinPasse::Interrompue;
    const QString& proprietaire = societes.proprietaires.Texte(ligne.proprietaire);
    if (restreint && !VisibiliteSociete::ServiceAdmis(proprietaire, serviceAccepte)) continue;
    const QString& categorie = societes.categories.Texte(ligne.categorie);
    if (EstVisible(proprietaire, categorie)) {
      int& groupe = groupeDe[size_t(ligne.categorie)];
      if (groupe < 0) {
        const QString cle = CleCategorie(categorie);
        if (!m_arbre.Existe(cle)) {
          if (QTreeWidgetItem* noeud =
                  m_arbre.Ajouter(QString(), cle, TexteGroupe(ParCategorie, m_etat.Regroupement, cle), kImageGroupe))
            ArbreSocietes::DefinirCouleurTexte(*noeud, CouleurGroupe(cle));
        }
        size_t place = groupes.size();
        for (size_t i = 0; i < groupes.size(); ++i)
          if (groupes[i].cle == cle) place = i;  // another spelling of a category seen
        if (place == groupes.size()) groupes.push_back({cle, {}});
        groupe = int(place);
      }
      const qint64 numero = ligne.num;
      groupes[size_t(groupe)].feuilles.append(
          {CleSociete(numero), QString(), kImageFeuille, numCarte != 0 && numero == numCarte ? kFondSocieteAffichee : -1});
    }
    ++m_etat.NbOccurrences;
    if (m_etat.NbOccurrences % kPasProgression == 0 && !Progresser()) return FinPasse::EcranFerme;
  }
  for (GroupeLu& lu : groupes) m_arbre.AjouterSansTextes(lu.cle, std::move(lu.feuilles));
  return FinPasse::Complete;
}

bool ConstructionListe::ServiceAccepte(const QString& proprietaire) {
  auto droit = m_droitsProprietaires.constFind(proprietaire);
  if (droit == m_droitsProprietaires.cend())
    droit = m_droitsProprietaires.insert(proprietaire, DroitModifSociete(proprietaire));
  return droit.value();
}

bool ConstructionListe::Progresser() {
  if (AccueilCharge())
    InfoAccueil(Traduire(QStringLiteral("Chargement des sociétés")) + u' ' + QString::number(m_etat.NbOccurrences));
  else
    m_ecran.AfficherCompteur(QString::number(m_etat.NbOccurrences));
  return m_ecran.LaisserPasser();
}

// A search of many companies grouped by category: its groups are read
// first, the names of a group's companies when it is expanded.
bool ConstructionListe::LitSansTextes(const RequetesListe::Contexte& contexte) const {
  return contexte.mode == ParCategorie && m_etat.ResultatRecherche.count(u',') + 1 >= kNoeudsToutDeplier;
}

namespace {

struct SocieteLue {
  QString texte;
  QVariant categorie, raisonSociale;
  qint64 num = 0;
  QByteArray texteUtf8, categorieUtf8, raisonSocialeUtf8;
};

// A null first, as SQLite sorts it; else the French order.
int ComparerValeurs(const QVariant& a, const QByteArray& texteA, const QVariant& b, const QByteArray& texteB) {
  if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
  return OrdreFrancais::Comparer(texteA.constData(), int(texteA.size()), texteB.constData(), int(texteB.size()));
}

}  // namespace

// A group's leaves in the order a build of the whole result gives them: by
// text, and, as that build reads them, by category (a group gathers the
// spellings of one), name and number. A company gone meanwhile is left out.
bool ConstructionListe::CompleterFeuilles(QList<ArbreSocietes::Attente>& attentes) {
  QList<qint64> nums;
  nums.reserve(attentes.size());
  for (const ArbreSocietes::Attente& attente : std::as_const(attentes)) nums << attente.cle.mid(1).toLongLong();
  auto base = OuvrirBase();
  if (!base) return false;  // the opening told the user
  const Requete requete = RequetesListe::TextesDeSocietes(nums);
  QHash<qint64, SocieteLue> lues;
  lues.reserve(nums.size());
  {
    Enregistrements e = base->OuvrirEnregistrements(requete.sql, requete.parametres);
    for (; e.EstOuvert() && !e.EstFin(); e.Suivant()) {
      SocieteLue societe;
      societe.num = e.Champ(0).toLongLong();
      societe.raisonSociale = e.Champ(1);
      societe.categorie = e.Champ(3);
      societe.texte = TexteSociete(ParCategorie, societe.raisonSociale.toString(), e.Texte(2));
      societe.texteUtf8 = societe.texte.toUtf8();
      societe.categorieUtf8 = societe.categorie.toString().toUtf8();
      societe.raisonSocialeUtf8 = societe.raisonSociale.toString().toUtf8();
      lues.insert(societe.num, std::move(societe));
    }
    const ErreurBase erreur = e.Erreur().EstErreur() || e.EstOuvert() ? e.Erreur() : base->DerniereErreur();
    if (erreur.EstErreur() || !e.EstOuvert()) {
      if (!m_echecAnnonce) {
        m_echecAnnonce = true;
        // Told once the expansion is over, not from inside it.
        QTimer::singleShot(0, &m_arbre.Controle(), [this, erreur] {
          m_echecAnnonce = false;
          AfficherMessage(TexteBaseIndisponible(erreur), 0);
        });
      }
      return false;
    }
  }
  std::vector<std::pair<const SocieteLue*, ArbreSocietes::Attente>> rangees;
  rangees.reserve(size_t(attentes.size()));
  for (qsizetype i = 0; i < attentes.size(); ++i) {
    const auto trouvee = lues.constFind(nums.at(i));
    if (trouvee == lues.cend()) continue;
    ArbreSocietes::Attente attente = std::move(attentes[i]);
    attente.texte = trouvee->texte;
    rangees.emplace_back(&trouvee.value(), std::move(attente));
  }
  std::sort(rangees.begin(), rangees.end(), [](const auto& x, const auto& y) {
    const SocieteLue& a = *x.first;
    const SocieteLue& b = *y.first;
    int ordre = OrdreFrancais::Comparer(a.texteUtf8.constData(), int(a.texteUtf8.size()), b.texteUtf8.constData(),
                                        int(b.texteUtf8.size()));
    if (ordre == 0) ordre = ComparerValeurs(a.categorie, a.categorieUtf8, b.categorie, b.categorieUtf8);
    if (ordre == 0) ordre = ComparerValeurs(a.raisonSociale, a.raisonSocialeUtf8, b.raisonSociale, b.raisonSocialeUtf8);
    return ordre != 0 ? ordre < 0 : a.num < b.num;
  });
  attentes.clear();
  attentes.reserve(qsizetype(rangees.size()));
  for (auto& rangee : rangees) attentes.append(std::move(rangee.second));
  return true;
}

// ---------------------------------------------------------------- finishing

bool ConstructionListe::Terminer(const QString& recherche) {
  const int mode = m_etat.ModeListe;
  // The company pass does not change the categories: shown once by the
  // group pass, they are not made again.
  if (mode == ParCategorie && !m_categoriesMontrees) {
    m_etat.TerminerCategories();
    m_ecran.CategoriesChangees();
  }
  if (m_etat.AfficherCorbeille == 0) m_arbre.Supprimer(kCorbeille.toUpper());
  // Groups of several values, groups made as their companies come and the
  // region groups come in no order of their own.
  m_arbre.Trier(mode != ParColonne, true);
  if (m_arbre.Nombre() < kNoeudsToutDeplier)
    m_arbre.DeplierTout();
  else if (const QString categorie = m_ecran.CategorieCarte(); !categorie.isEmpty())
    m_arbre.Deplier(TraitementChaines::NormaliserTexte(categorie));

  m_arbre.Reprendre();
  m_arbre.RetablirVue(m_vueAvant);
  m_ecran.Sablier(false);
  m_ecran.AfficherCompteur(TexteOccurrences(m_etat.NbOccurrences));
  if (!m_ecran.LaisserPasser()) return false;
  InfoAccueil(ChargementDesDonnees("4c"));
  m_ecran.AfficherSymboles();

  if (recherche.isEmpty() && Principale::Filtre.isEmpty() && m_etat.GroupeOuvert.isEmpty() && mode != ParRegion &&
      VoitTout())
    CacheListe::Ecrire(m_arbre, mode);
  if (m_arbre.Nombre() >= 1) m_ecran.MasquerBaseVide();
  if (recherche.size() > kRechercheMinInternet && m_arbre.Nombre() == 0)
    return RechercheSocietes::AjouterNoeudsSansResultat(m_arbre, m_ecran, recherche);
  return true;
}
