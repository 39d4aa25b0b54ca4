/*
 * Builds the list of people a campaign is meant for, from one of two sources. For a campaign being
 * set up, the rows of the filter query pass one by one through a builder that opens category and
 * company nodes as they are needed and hangs the contacts below them. For a stored campaign, the
 * entries of its day become root nodes whose colour, check and done count come from the words of
 * their text. Both ways answer a Construction, which holds a message and no nodes when the base
 * reports an error. Parents are positions in one flat list, so a parent must be added before its
 * children.
 */
#include "sales/DestinatairesCampagne.h"

#include "sales/ExecutionCampagne.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/FiltreSocietes.h"
#include "core/Logs.h"
#include "core/ModTelephone.h"
#include "core/TraitementChaines.h"
#include "sales/CampagnesStore.h"

#include <QDate>
#include <QHash>

namespace DestinatairesCampagne {

namespace {

// A coordinate shorter than this, trimmed, counts as missing.
constexpr int kLongueurMinimale = 8;

const QString kCategorieVide = QStringLiteral(" N.C.");
const QString kContactsPrives = QStringLiteral("CONTACTS PRIVES");

// Looks for the words anywhere in the upper-cased remarks, so "a quitté la société" matches
// through "QUITT" whatever its accents.
bool ContactParti(const QString& remarques) {
  const QString texte = remarques.toUpper();
  for (const char* mot : {"QUITT", "PLUS PARTI", "INCORRECT", "INVALIDE"})
    if (texte.contains(QLatin1String(mot))) return true;
  return false;
}

// The argument must already be upper-cased, since the search is case-sensitive. The private test
// comes first: "CLIENTS PRIVES" gets the private colour.
QColor CouleurDeCategorie(const QString& categorieMajuscule) {
  if (categorieMajuscule.contains(QStringLiteral("PRIVE"))) return kCouleurPrive;
  if (categorieMajuscule.contains(QStringLiteral("CLIENT"))) return kCouleurClient;
  return kCouleurCategorie;
}

// Puts a blank where the sign would stand: 12 gives " 12" and -3 gives "-3".
QString Espace(qint64 nombre) { return nombre < 0 ? QString::number(nombre) : u' ' + QString::number(nombre); }

// Accepts both line endings. Even an empty text gives one (empty) line, so callers may take
// first() without a test.
QStringList Lignes(const QString& texte) {
  QString t = texte;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t.split(u'\n');
}

}  // namespace

// The parent index must point at a node already in the list, as its child count is raised here.
// That count is what later tells a group from a leaf.
int Arbre::Ajouter(Noeud noeud) {
  if (noeud.parent >= 0) ++m_noeuds[noeud.parent].enfants;
  m_noeuds.append(std::move(noeud));
  return int(m_noeuds.size()) - 1;
}

void Arbre::Vider() {
  m_noeuds.clear();
  m_depuisFiltre = false;
}

// An index outside the list changes nothing and still answers the current count. The checks of the
// ancestors are left as they are.
int Arbre::Cocher(int index, bool coche) {
  if (index < 0 || index >= Taille()) return FeuillesCochees();
  m_noeuds[index].coche = coche;
  if (m_noeuds[index].enfants > 0) {
    // Nodes are in display order: the descendants follow the node.
    for (int j = index + 1; j < Taille(); ++j) {
      // Looks two levels up, which is enough for category, company and contact. With category 0,
      // company 1, contacts 2 and 3 and company 4, checking 1 reaches 2 and 3 and stops at 4,
      // whose parent is 0.
      const int parent = m_noeuds[j].parent;
      const bool descendant = parent == index || (parent >= 0 && m_noeuds[parent].parent == index);
      if (!descendant) break;
      m_noeuds[j].coche = coche;
    }
  }
  return FeuillesCochees();
}

// Groups are checked too, but only leaves are answered; as all are now checked, counting the
// leaves is enough.
int Arbre::ToutCocher() {
  for (Noeud& noeud : m_noeuds) noeud.coche = true;
  return Feuilles();
}

// A leaf is a node without children, so categories and companies never enter the count, while each
// entry of a stored campaign does.
int Arbre::FeuillesCochees() const {
  int n = 0;
  for (const Noeud& noeud : m_noeuds) n += noeud.enfants == 0 && noeud.coche;
  return n;
}

int Arbre::Feuilles() const {
  int n = 0;
  for (const Noeud& noeud : m_noeuds) n += noeud.enfants == 0;
  return n;
}

// The same length and remarks tests close all three kinds, and a null string tells the builder to
// skip the contact.
QString Coordonnee(const QString& typeModele, const LigneContact& l) {
  QString coordonnee;
  if (typeModele == CampagnesStore::kCodePhoning) {
    // The mobile number serves only when the telephone is empty; a telephone that is present but
    // too short is not replaced by it.
    const QString numero = l.telephone.isEmpty() ? l.mobile : l.telephone;
    if (!numero.isEmpty()) coordonnee = FormaterNumero(numero, 0, 0).remove(u' ');
  } else if (typeModele == CampagnesStore::kCodeCourrier) {
    const QString separateur = QStringLiteral(" - ");
    coordonnee = l.adresse1 + separateur + l.adresse2 + separateur + l.cp + separateur + l.ville;
    // Four empty parts leave "-  -  -", 7 characters once trimmed, so the address counts as
    // missing. Company and name are added only after this test, or they would make an empty
    // address look long enough. They also keep contacts with different names at one address from
    // being taken for duplicates.
    if (coordonnee.trimmed().size() > kLongueurMinimale)
      coordonnee += separateur + l.raisonSociale + separateur + l.nom;
  } else {
    coordonnee = l.email;
  }
  if (coordonnee.trimmed().size() < kLongueurMinimale || ContactParti(l.remarques)) return QString();
  return coordonnee;
}

// DepuisFiltre reads these columns by position, so adding or moving one means changing its indexes
// too; column 5, the service, is not read. The parentheses put around the filter keep an "or"
// inside it from undoing the join between the two tables.
QString RequeteFiltre(const QString& filtre, bool principaux) {
  QString requete = QStringLiteral(
      "select categorie, raisonsociale, nom, prenom, fonction, service, contacts.email, contacts.telephone, mobile, "
      "adresse1, adresse2, cp, ville, contacts.numsoc, contacts.num, NomContact, Contacts.remarques "
      "from Societes, Contacts where NumSoc = Societes.Num");
  if (principaux) requete += QStringLiteral(" and societes.email = contacts.email");
  // The filter is SQL the program or the user's saved filter wrote: it runs
  // as written, in either of its two forms.
  if (const QString condition = FiltreSocietes::Condition(filtre); !condition.isEmpty())
    requete += QStringLiteral(" and (") + condition + u')';
  // Homonyms stay apart and each company's contacts together.
  return requete + QStringLiteral(" order by Categorie, RaisonSociale, Societes.Num, Contacts.Num");
}

// The tree of the filter built row by row, as the query gives them.
class ConstructeurArbre {
 public:
  ConstructeurArbre(const QString& typeModele, bool avecNomContact)
      : m_typeModele(typeModele), m_avecNomContact(avecNomContact) {
    m_arbre.DefinirDepuisFiltre(true);
  }
  void Ajouter(const LigneContact& l);
  Arbre Fin() { return std::move(m_arbre); }

 private:
  QString m_typeModele;
  bool m_avecNomContact;
  Arbre m_arbre;
  // Position in the tree of each category and company, by node key; contacts are not entered.
  QHash<QString, int> m_index;
  int m_categorie = -1;
  int m_societe = -1;
  QString m_cleCategorie;
  // The category as the previous row gave it; null until a first row has been read.
  QString m_categorieLue;
  QString m_categorieMajuscule;
  qint64 m_numSociete = -1;
  QString m_nomContactSociete;  // the company's main contact as a text key
  // Coordinate of the last contact added, not of the last row read.
  QString m_derniere;
};

// The rows refused return before a group is looked up or created, so no category or company is
// left without a contact. Three pieces of state then carry over from row to row: the current
// category, the current company and the last coordinate.
void ConstructeurArbre::Ajouter(const LigneContact& l) {
  // The category upper-cased once per run of rows of one category.
  if (m_categorieLue.isNull() || l.categorie != m_categorieLue) {
    m_categorieLue = l.categorie.isNull() ? QStringLiteral("") : l.categorie;
    m_categorieMajuscule = l.categorie.toUpper();
  }
  const QString& categorieMajuscule = m_categorieMajuscule;
  // Only this exact category is left out; another one containing "PRIVE" is kept and takes the
  // private colour.
  if (categorieMajuscule == kContactsPrives) return;
  const QString coordonnee = Coordonnee(m_typeModele, l);
  // Only neighbours are compared: coordinates A, A, B, A give three contacts. The comparison runs
  // across companies as well.
  if (coordonnee.isEmpty() || coordonnee == m_derniere) return;
  const QString cle = categorieMajuscule.isEmpty() ? kCategorieVide : categorieMajuscule;
  const QColor couleur = CouleurDeCategorie(categorieMajuscule);
  bool nouvelleCategorie = false;
  if (m_categorie < 0 || cle != m_cleCategorie) {
    m_cleCategorie = cle;
    nouvelleCategorie = true;
    // Keys are upper-cased, so "Client" and "CLIENT" lead to the same node.
    if (const auto existant = m_index.constFind(cle); existant != m_index.cend()) {
      m_categorie = *existant;
    } else {
      m_categorie = m_arbre.Ajouter({cle, cle, -1, 0, Genre::Categorie, couleur});
      m_index.insert(cle, m_categorie);
    }
  }
  // A new category forces the company to be looked up again even when its number is unchanged,
  // otherwise the contact would hang under the node of the former category.
  if (nouvelleCategorie || l.numSoc != m_numSociete) {
    m_numSociete = l.numSoc;
    m_nomContactSociete = m_avecNomContact ? TraitementChaines::NormaliserTexte(l.nomContact) : QString();
    // The company's number in its key: two companies never merge.
    const QString cleSociete = cle + QStringLiteral(" #") + QString::number(l.numSoc);
    if (const auto existant = m_index.constFind(cleSociete); existant != m_index.cend()) {
      m_societe = *existant;
    } else {
      m_societe = m_arbre.Ajouter({cleSociete, l.raisonSociale, m_categorie, 0, Genre::Societe, couleur});
      m_index.insert(cleSociete, m_societe);
    }
  }
  Noeud contact;
  contact.cle = CleContact(l.numSoc, l.numContact);
  contact.texte = l.prenom + u' ' + l.nom + QStringLiteral(", ") + l.fonction + QStringLiteral(" (") + coordonnee + u')';
  contact.parent = m_societe;
  if (m_avecNomContact) {
    const QString nomComplet = TraitementChaines::NormaliserTexte(l.prenom + u' ' + l.nom);
    // The empty test keeps a nameless contact from matching a company that names no main contact.
    // First name comes before last name here, so NomContact must follow that order to match.
    contact.gras = !nomComplet.isEmpty() && nomComplet == m_nomContactSociete;
  }
  // A contact comes once from the query (its number is the key of its row):
  // its node needs no look-up.
  m_arbre.Ajouter(std::move(contact));
  m_derniere = coordonnee;
}

// Runs the same builder as DepuisFiltre on rows held in memory; they should come in the order of
// the query, as groups and duplicates are judged from row to row.
Arbre ConstruireDepuisLignes(const QList<LigneContact>& lignes, const QString& typeModele, bool avecNomContact) {
  ConstructeurArbre constructeur(typeModele, avecNomContact);
  for (const LigneContact& l : lignes) constructeur.Ajouter(l);
  return constructeur.Fin();
}

Construction DepuisFiltre(Base& base, const QString& filtre, bool principaux, const QString& typeModele) {
  Construction construction;
  // With the main-contacts option the design reads no NomContact: no bold.
  ConstructeurArbre constructeur(typeModele, !principaux);
  Enregistrements r = base.OuvrirEnregistrements(RequeteFiltre(filtre, principaux));
  if (r.EstOuvert()) {
    // One row object serves the whole walk; each field is written again for every record, so
    // nothing carries over.
    LigneContact l;
    for (; !r.EstFin(); r.Suivant()) {
      l.categorie = r.Texte(0);
      l.raisonSociale = r.Texte(1);
      l.nom = r.Texte(2);
      l.prenom = r.Texte(3);
      l.fonction = r.Texte(4);
      l.email = r.Texte(6);
      l.telephone = r.Texte(7);
      l.mobile = r.Texte(8);
      l.adresse1 = r.Texte(9);
      l.adresse2 = r.Texte(10);
      l.cp = r.Texte(11);
      l.ville = r.Texte(12);
      l.numSoc = r.Entier(13);
      l.numContact = r.Entier(14);
      l.nomContact = r.Texte(15);
      l.remarques = r.Texte(16);
      constructeur.Ajouter(l);
    }
  }
  // Read before closing: a failed opening leaves its error with the base, a failure during the
  // walk with the records. Either way the nodes built so far are dropped, so a partial list is
  // never answered.
  const ErreurBase erreur = r.EstOuvert() ? r.Erreur() : base.DerniereErreur();
  r.Fermer();
  if (erreur.EstErreur()) {
    construction.message = EstRefusSQL(erreur) ? QStringLiteral("Combinaison de recherche trop complexe")
                                               : TexteBaseIndisponible(erreur);
    construction.arbre.DefinirDepuisFiltre(true);
    return construction;
  }
  construction.arbre = constructeur.Fin();
  return construction;
}

Construction ConstruireDepuisEntrees(const QList<Entree>& entrees, const QString& motCampagne) {
  Construction construction;
  // Set before the loop because the increments below dereference it. Without entries it stays
  // unset, which differs from a count of zero.
  if (!entrees.isEmpty()) construction.nbRealise = 0;
  const bool mailing = CampagnesStore::EstMailing(motCampagne);
  const bool phoning = motCampagne == CampagnesStore::kPhoning;
  for (const Entree& e : entrees) {
    const QStringList lignes = Lignes(e.detail);
    // An entry that merely quotes the campaign code, without "Campagne" on its first line, is
    // passed over silently; one lacking its recipient line is logged.
    if (!lignes.first().contains(QStringLiteral("Campagne"))) continue;
    if (lignes.size() < 2 || lignes.at(1).trimmed().isEmpty()) {
      Logs::LogErreur(QStringLiteral("InitListe"), 0,
                      QStringLiteral("Entrée de campagne illisible : ") + QString::number(e.num));
      continue;
    }
    Noeud noeud;
    noeud.cle = CleEntree(e.num, e.numSoc);
    noeud.texte = lignes.at(1);
    noeud.genre = Genre::Entree;
    noeud.coche = true;
    // Only the result lines count: a template named "Envoi catalogue"
    // marks nobody done.
    const QString d = LignesResultat(e.detail).toLower();
    // Must come before the general mailing case, which could otherwise count the entry as done.
    if (mailing && ExecutionCampagne::EstEnCours(e.detail)) {
      // Perhaps delivered: never sent again, nor counted done, without the user.
      noeud.couleur = kCouleurNonConfirme;
      noeud.nonConfirme = true;
      noeud.coche = false;
    } else if (mailing) {
      // "réussi" wins over the failure words. "Envoi réussi" is counted, greyed and unchecked;
      // "Envoi : echec" takes the failure colour and is unchecked, uncounted. A text with neither
      // a failure word nor "envoi" or "appel", such as an empty one, stays checked as still to do.
      if (d.contains(QStringLiteral("réussi")) ||
          (!d.contains(QStringLiteral("echec")) && !d.contains(QStringLiteral("occupé")))) {
        if (d.contains(QStringLiteral("envoi")) || d.contains(QStringLiteral("appel"))) {
          ++*construction.nbRealise;
          if (d.contains(QStringLiteral("réussi"))) noeud.couleur = kCouleurEnvoye;
          noeud.coche = false;
        }
      } else {
        noeud.couleur = kCouleurEchec;
        noeud.coche = false;
      }
    }
    // "messagerie" counts for phoning only, "intéressé" for every kind. The check itself is not
    // touched here.
    if ((phoning && d.contains(QStringLiteral("messagerie"))) || d.contains(QStringLiteral("intéressé"))) {
      noeud.couleur = kCouleurTraite;
      ++*construction.nbRealise;
    }
    construction.arbre.Ajouter(std::move(noeud));
  }
  return construction;
}

// An unreadable date is logged and gives an empty result without a message. The day runs from its
// own date up to, but not including, the next, so entries carrying a time of day are found too.
Construction DepuisCampagne(Base& base, qint64 numCampagne, const QString& dateCampagne, const QString& motCampagne) {
  const QDate jour = QDate::fromString(dateCampagne.left(10), Qt::ISODate);
  if (!jour.isValid()) {
    Logs::LogErreur(QStringLiteral("InitListe"), 0, QStringLiteral("Date de campagne illisible : ") + dateCampagne);
    return {};
  }
  Enregistrements r = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, NumSoc, Detail FROM Evenements WHERE DateEvenement >= ? AND DateEvenement < ? "
                     "AND instr(Detail, ?) > 0 ORDER BY Num"),
      {jour.toString(Qt::ISODate), jour.addDays(1).toString(Qt::ISODate), CampagnesStore::Code(numCampagne)});
  QList<Entree> entrees;
  for (; r.EstOuvert() && !r.EstFin(); r.Suivant()) entrees.append({r.Entier(0), r.Entier(1), r.Texte(2)});
  const ErreurBase erreur = r.EstOuvert() ? r.Erreur() : base.DerniereErreur();
  r.Fermer();
  if (erreur.EstErreur()) {
    Construction echec;
    echec.message = TexteBaseIndisponible(erreur);
    return echec;
  }
  return ConstruireDepuisEntrees(entrees, motCampagne);
}

// For the lines "Campagne", "Dupont", "Etat : x", "Modèle : y", "Envoi réussi", the start is 3,
// then 4 past the template, leaving "Envoi réussi". Without an "Etat" line the first two lines are
// skipped, fewer if the text is shorter.
QString LignesResultat(const QString& detail) {
  const QStringList lignes = Lignes(detail);
  qsizetype debut = -1;
  for (qsizetype i = 0; i < lignes.size() && debut < 0; ++i)
    if (lignes.at(i).startsWith(QStringLiteral("Etat"))) debut = i + 1;
  if (debut < 0) debut = qMin<qsizetype>(2, lignes.size());
  if (debut < lignes.size() && lignes.at(debut).startsWith(QStringLiteral("Modèle : "))) ++debut;
  return lignes.mid(debut).join(QStringLiteral("\r\n"));
}

// Unlike LignesResultat, accepts "Etat" in the middle of a line.
QString PartieEtat(const QString& detail) {
  const qsizetype position = detail.indexOf(QStringLiteral("Etat"));
  return position < 0 ? QString() : detail.mid(position);
}

// Company 12 and contact 345 give " 12n 345".
QString CleContact(qint64 numSoc, qint64 numContact) { return Espace(numSoc) + u'n' + Espace(numContact); }

// The company stands after the "n" here, but before it in a contact key, so a reader must know
// which kind of tree the key comes from.
QString CleEntree(qint64 numEntree, qint64 numSoc) { return Espace(numEntree) + u'n' + Espace(numSoc); }

qint64 NombreEnTeteCle(const QString& cle) { return CampagnesStore::ValeurCompte(cle); }

// Gives the contact for a contact key and the company for an entry key. Category and company keys
// are upper-cased, hold no "n" and give 0.
qint64 NombreApresN(const QString& cle) {
  const qsizetype n = cle.indexOf(u'n');
  return n < 0 ? 0 : CampagnesStore::ValeurCompte(cle.mid(n + 1));
}

// Taking the last bracket lets a name contain some: "Dupont [Paris] [42]" gives 42. Without a
// closing bracket the rest of the line is read, and anything but a whole number gives 0.
qint64 ContactDeLigne(const QString& ligne) {
  const qsizetype ouverture = ligne.lastIndexOf(u'[');
  if (ouverture < 0) return 0;
  const qsizetype fermeture = ligne.indexOf(u']', ouverture);
  const QString nombre = ligne.mid(ouverture + 1, fermeture < 0 ? -1 : fermeture - ouverture - 1).trimmed();
  bool ok = false;
  const qint64 num = nombre.toLongLong(&ok);
  return ok ? num : 0;
}

QString Libelle(int nombreNoeuds) {
  return QStringLiteral("Destinataires     ( ") + QString::number(nombreNoeuds) + QStringLiteral(" lignes )");
}

// Any code other than the two tested gets the e-mail text, the same fallback as in Coordonnee.
QString MessageSansDestinataire(const QString& typeModele) {
  if (typeModele == CampagnesStore::kCodePhoning)
    return QStringLiteral("Pas de destinataire : Aucun contact de la sélection ne possède de numéro de téléphone");
  if (typeModele == CampagnesStore::kCodeCourrier)
    return QStringLiteral("Pas de destinataire : Aucun contact de la sélection ne possède d'adresse postale");
  return QStringLiteral("Pas de destinataire : Aucun contact de la sélection ne possède d'Email");
}

}  // namespace DestinatairesCampagne
