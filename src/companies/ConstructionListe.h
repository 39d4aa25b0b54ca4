#pragma once
// The rebuild of the company tree: from the cache file in fast mode, else
// from the database in two passes. The group pass makes the group nodes with
// their counts; a group of more than 200 companies gets a placeholder
// instead of its companies. The company pass walks the companies (or the
// contacts) in display order and puts each under its group. A search text is
// first resolved into company numbers, and only those companies are shown;
// when they are many, the first statement reads their groups alone, and a
// group's names are read when it is first expanded.
//
// A rebuild asked while one runs (from a timer or a click handled while the
// rebuild lets window events run) is not started inside it: the running one
// starts over once when it ends.

#include "companies/ArbreSocietes.h"
#include "companies/EtatListe.h"
#include "companies/RequetesListe.h"

#include <QHash>
#include <QVariantList>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Base.h"

class ConstructionListe {
 public:
  ConstructionListe(ArbreSocietes& arbre, EtatListe& etat, EcranListe& ecran);

  // A row of the company pass, read before the tree is built: no read
  // cursor stays open while window events run.
  struct LigneSociete {
    QVariant num;
    QString proprietaire, categorie, raisonSociale, nomContact, nom, prenom, fonction, cp, pays;
    // A company's leaf text, made as the row is read when the grouping
    // needs neither its name nor its contact apart.
    QString texte;
    QVariant valeurRegroupement;
    qint64 numSoc = 0;
  };

  // The distinct texts of a column, each made a QString once however many
  // rows hold it; a NULL field and an empty text are two texts.
  class TextesDistincts {
   public:
    int Indice(QByteArrayView octets);
    const QString& Texte(int indice) const { return m_textes[indice]; }
    int Nombre() const { return int(m_textes.size()); }

   private:
    struct Hachage {
      using is_transparent = void;
      size_t operator()(std::string_view octets) const noexcept { return std::hash<std::string_view>{}(octets); }
    };
    std::unordered_map<std::string, int, Hachage, std::equal_to<>> m_indices;
    std::vector<QString> m_textes;
    int m_nul = -1;
  };
  // The rows of a large search by category: number, category and owner,
  // each text given by its place among the distinct ones.
  struct SocietesSansTextes {
    struct Ligne {
      qint64 num = 0;
      bool numNul = false;
      int categorie = 0, proprietaire = 0;
    };
    std::vector<Ligne> lignes;
    TextesDistincts categories, proprietaires;
  };

  // Rebuilds the tree (nothing in the background instance). False when the
  // screen was closed during the rebuild: the caller must not touch it.
  bool Executer();
  bool EstEnCours() const { return m_enCours; }

 private:
  struct Groupe {
    QString cle;
    qint64 nb = 0;
    QVariantList valeurs;  // the raw values of the rows counted in it
  };
  enum class FinPasse { Complete, Interrompue, EcranFerme };

  bool Reconstruire();
  bool PeutLireCache(const QString& recherche) const;
  bool PreparerContexte(Base* base, RequetesListe::Contexte& contexte) const;

  void PasseGroupes(Base& base, RequetesListe::Contexte& contexte);
  QList<Groupe> LireGroupes(Base& base, const Requete& requete);
  std::optional<QString> CleDeGroupe(Base& base, QVariant& valeur);
  void RenommerCategorieNumerique(Base& base, QString& cle, QVariant& valeur);
  QTreeWidgetItem* CreerGroupe(const QString& cle);
  void MarquerLourd(const Groupe& groupe, QString& lourdes, RequetesListe::Contexte& contexte);

  bool LireSocietes(Enregistrements& lignes, QList<LigneSociete>& societes, bool& lignesDeContacts);
  FinPasse PasseSocietes(const QList<LigneSociete>& lignes, bool lignesDeContacts);
  bool LireSansTextes(Enregistrements& lignes, SocietesSansTextes& societes);
  FinPasse PasseSansTextes(const SocietesSansTextes& societes);
  bool SignalerEchec(const ErreurBase& erreur);
  bool EstVisible(const QString& proprietaire, const QString& categorie);
  // Right 13's answer for the companies of an owner, once per rebuild.
  bool ServiceAccepte(const QString& proprietaire);
  bool Progresser();
  bool Terminer(const QString& recherche);
  bool LitSansTextes(const RequetesListe::Contexte& contexte) const;
  bool CompleterFeuilles(QList<ArbreSocietes::Attente>& attentes);

  ArbreSocietes& m_arbre;
  EtatListe& m_etat;
  EcranListe& m_ecran;
  bool m_enCours = false;
  bool m_redemandee = false;
  // The group pass of the rebuild under way has shown the categories.
  bool m_categoriesMontrees = false;
  // The rebuild under way read the groups of its companies alone.
  bool m_sansTextes = false;
  // A failed read of a group's names is told once, after the expansion.
  bool m_echecAnnonce = false;
  // The failure of a read of the rebuild under way.
  ErreurBase m_echec;
  // Visibility of each owner for the rebuild under way.
  QHash<QString, bool> m_droitsProprietaires;
  // The expanded nodes and the current node before the rebuild, found again
  // after it (a card closing or a company moving does not fold the tree).
  ArbreSocietes::Vue m_vueAvant;
};

// Its members move as bytes: a growing list of rows moves no text.
Q_DECLARE_TYPEINFO(ConstructionListe::LigneSociete, Q_RELOCATABLE_TYPE);
