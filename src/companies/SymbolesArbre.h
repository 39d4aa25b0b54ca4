#pragma once
// The marks of the company tree: companies with a planned event not yet
// done within the event window, and companies that received an e-mail
// within the mail window. The two lists are texts of company numbers, each
// framed by blanks; a company is in a list when the list holds its number
// between blanks.

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <optional>

class ArbreSocietes;
class Base;

class SymbolesArbre {
 public:
  // Pictures of the tree's image list that the marks use.
  static constexpr int kImageEvenement = 5;
  static constexpr int kImageGroupeEvenement = 7;
  static constexpr int kImageMessage = 8;
  static constexpr int kImageGroupeMessage = 9;
  static constexpr int kImageEvenementEtMessage = 10;
  // Below this many companies in the tree the lists are read again at each
  // pass; above, only while both are empty.
  static constexpr double kSeuilRelecture = 200;

  // The tree's image list, pictures 1 to 10: the leaf and group pictures
  // given, and the marked variants drawn over them.
  static QList<QIcon> Images(const QIcon& feuille, const QIcon& groupe);

  const QString& AlertesEvenements() const { return m_evenements; }
  const QString& AlertesMessages() const { return m_messages; }

  // Whether a pass must read the event table: both lists empty, or a small
  // tree that shows no search result.
  bool DoitRemplir(const QString& resultatRecherche, double nombreSocietes) const;
  // Reads the lists afresh (from empty, so that events done or deleted since
  // leave no mark). False, the lists unchanged, when the table cannot be read.
  bool Remplir(Base& base, int joursAlertes, int joursMails, const QDateTime& maintenant);
  // Sets the picture of every node from the lists. ModeListe 2 and 3 key
  // contact leaves "s<company> <contact>".
  void Marquer(ArbreSocietes& arbre, int modeListe) const;

  void SupprAlerte(qint64 num);
  // Whether the company is among those with a planned event.
  bool AUneAlerte(qint64 num) const;
  void AjoutAlerte(qint64 num);
  void ReinitAlertes();

  static bool Contient(const QString& liste, const QString& num);
  // Whether the company has a planned event not yet done, from today on (the
  // rule of the event marks); nullopt when the journal cannot be read.
  static std::optional<bool> APlanifiee(Base& base, qint64 numSoc, const QDateTime& maintenant);

 private:
  QString m_evenements;
  QString m_messages;
};
