#pragma once
// The recipients of a campaign, without widgets. For a campaign being set up
// the tree is built from the company filter: categories, companies and the
// contacts that have a usable coordinate for the kind (e-mail, telephone,
// postal address). For a stored campaign it is rebuilt from its entries in
// the journal, one node per entry, the recipients already done greyed and
// counted. The tree is kept here as a flat list in display order, so that
// the screen only mirrors it and the checks and counts are tested alone.

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class Base;

namespace DestinatairesCampagne {

// The category colours, the done and failed looks.
inline const QColor kCouleurCategorie{85, 119, 221};
inline const QColor kCouleurClient{221, 96, 0};
inline const QColor kCouleurPrive{0, 160, 0};
inline const QColor kCouleurEnvoye{160, 160, 160};
inline const QColor kCouleurEchec{255, 85, 17};
inline const QColor kCouleurTraite{192, 192, 192};
// A mail perhaps delivered, its outcome never written (the program ended
// during its send): the user decides.
inline const QColor kCouleurNonConfirme{170, 0, 170};
inline constexpr char kNonConfirme[] = "envoi non confirmé";

// Below this many nodes the whole tree is expanded.
inline constexpr int kSeuilDeplier = 200;

enum class Genre { Categorie, Societe, Contact, Entree };

struct Noeud {
  QString cle;
  QString texte;
  int parent = -1;  // index in the list; -1 for a root node
  int enfants = 0;
  Genre genre = Genre::Contact;
  QColor couleur;  // invalid: the tree's default
  bool gras = false;
  bool coche = false;
  bool nonConfirme = false;  // its mail's outcome is unknown
};

class Arbre {
 public:
  const QList<Noeud>& Noeuds() const { return m_noeuds; }
  int Taille() const { return int(m_noeuds.size()); }
  bool EstVide() const { return m_noeuds.isEmpty(); }
  // True for a tree built from the filter (its leaves are contacts).
  bool DepuisFiltre() const { return m_depuisFiltre; }
  // Whether every node is shown expanded.
  bool Deplie() const { return Taille() < kSeuilDeplier; }

  // Checks or unchecks a node; a node with children gives the same check to
  // its descendants. Answers the checked leaves counted afterwards.
  int Cocher(int index, bool coche);
  // "Tout cocher": every node checked; answers the leaves.
  int ToutCocher();
  int FeuillesCochees() const;
  int Feuilles() const;

  // Building.
  int Ajouter(Noeud noeud);
  void DefinirDepuisFiltre(bool depuisFiltre) { m_depuisFiltre = depuisFiltre; }
  void Vider();

 private:
  QList<Noeud> m_noeuds;
  bool m_depuisFiltre = false;
};

// A contact row of the filter query, as the coordinate rule reads it.
struct LigneContact {
  QString categorie, raisonSociale, nom, prenom, fonction, email, telephone, mobile;
  QString adresse1, adresse2, cp, ville, nomContact, remarques;
  qint64 numSoc = 0;
  qint64 numContact = 0;
};

// The coordinate of a contact for the kind code ("0" or empty e-mail, "3"
// telephone, "1" postal address); "" when missing (shorter than 8 characters
// trimmed, or the remarks say the contact has left or the address is wrong).
QString Coordonnee(const QString& typeModele, const LigneContact& ligne);

// The tree and what went wrong. A filter SQLite refuses gives "Combinaison
// de recherche trop complexe", a busy or unreadable base its own text; the
// tree is then empty. The message is not shown here.
struct Construction {
  Arbre arbre;
  QString message;
  // For a stored campaign: the done count found, when entries came back.
  std::optional<int> nbRealise;
};

// The tree of a campaign being set up from the filter (a bare condition or
// a " where" clause). principaux: only contacts whose e-mail is the
// company's.
Construction DepuisFiltre(Base& base, const QString& filtre, bool principaux, const QString& typeModele);
// The rows of such a tree, in the query's order (the benchmark's raw walk
// reads the same statement).
QString RequeteFiltre(const QString& filtre, bool principaux);
Arbre ConstruireDepuisLignes(const QList<LigneContact>& lignes, const QString& typeModele, bool avecNomContact);

// An entry of a stored campaign.
struct Entree {
  qint64 num = 0;
  qint64 numSoc = 0;
  QString detail;
};
// The tree of a stored campaign: its entries of the campaign's day (the
// base text of DateCampagne) holding "(CPG<n>)", by number.
Construction DepuisCampagne(Base& base, qint64 numCampagne, const QString& dateCampagne, const QString& motCampagne);
Construction ConstruireDepuisEntrees(const QList<Entree>& entrees, const QString& motCampagne);

// The result lines of an entry: what follows its "Etat : ..." line and, when
// present right after it, its "Modèle : ..." line.
QString LignesResultat(const QString& detail);
// The part of an entry shown by "Afficher l'état": from its first "Etat" to
// the end; "" when it has none.
QString PartieEtat(const QString& detail);

// The key of a contact node: a blank, the company, "n", a blank, the contact.
QString CleContact(qint64 numSoc, qint64 numContact);
// The key of an entry node: a blank, the entry, "n", a blank, the company.
QString CleEntree(qint64 numEntree, qint64 numSoc);
// The key read back: the leading number, the number after the first "n".
qint64 NombreEnTeteCle(const QString& cle);
qint64 NombreApresN(const QString& cle);
// The contact number of a recipient line: the number between its last "["
// and the next "]"; 0 when there is none.
qint64 ContactDeLigne(const QString& ligne);

// "Destinataires     ( n lignes )".
QString Libelle(int nombreNoeuds);

// The message of an empty set-up tree, by kind code.
QString MessageSansDestinataire(const QString& typeModele);

}  // namespace DestinatairesCampagne
