// The chunked text buffer: sizes, growth by whole chunks, refusals.

#include "ImpressionQt.h"
#include "core/cStringBuilder.h"

#include <gtest/gtest.h>

namespace {

// Checks cStringBuilder from outside, through its length, capacity, text and return codes.
// Appending and inserting grow the capacity by whole chunks, removing text leaves the capacity
// alone, and HeapMinimize, Clear or an empty TheString give memory back. Insert and Remove count
// positions from 0, whereas Find counts from 1 and uses 0 for "not found". A refused call returns
// an error code and leaves the content as it was.
TEST(cStringBuilder, NeufEstVide) {
  const cStringBuilder sb;
  EXPECT_EQ(sb.Length(), 0);
  EXPECT_EQ(sb.Capacity(), 0);
  EXPECT_EQ(sb.ChunkSize(), 8192);
  EXPECT_EQ(sb.ToString(), QString());
}

// The capacity is the length rounded up to a multiple of 8192: 8192 still fits one chunk, 8193
// takes two (16384) and 20000 takes three (24576).
TEST(cStringBuilder, GranditParMorceauxEntiers) {
  const struct {
    int longueur;
    int capacite;
  } cas[] = {{3, 8192}, {8192, 8192}, {8193, 16384}, {10000, 16384}, {20000, 24576}};
  for (const auto& c : cas) {
    cStringBuilder sb;
    sb.Append(QString(c.longueur, u'x'));
    EXPECT_EQ(sb.Length(), c.longueur);
    EXPECT_EQ(sb.Capacity(), c.capacite) << c.longueur;
  }
}

TEST(cStringBuilder, AjoutsEtInsertions) {
  cStringBuilder sb;
  sb.Append(QString(9000, u'b'));
  // Inserting at 0 moves 9000 characters that already cross a chunk boundary; the 18000 that
  // result need three chunks.
  EXPECT_EQ(sb.Insert(0, QString(9000, u'a')), cStringBuilder::Reussi);
  EXPECT_EQ(sb.Length(), 18000);
  EXPECT_EQ(sb.Capacity(), 24576);
  EXPECT_EQ(sb.ToString(), QString(9000, u'a') + QString(9000, u'b'));

  cStringBuilder court;
  court.AppendNL(QStringLiteral("un"));
  court.AppendByVal(QStringLiteral("deux"));
  // AppendNL put the line end after "un", so position 2 lies just before it. Inserting at Length()
  // is allowed and acts as an append.
  EXPECT_EQ(court.Insert(2, QStringLiteral(" et")), cStringBuilder::Reussi);
  EXPECT_EQ(court.InsertByVal(court.Length(), QStringLiteral("!")), cStringBuilder::Reussi);
  EXPECT_EQ(court.ToString(), QStringLiteral("un et\r\ndeux!"));
}

TEST(cStringBuilder, PositionsHorsDuContenuSontRefuseesSansRienChanger) {
  cStringBuilder sb;
  sb.Append(QStringLiteral("abcd"));
  EXPECT_EQ(sb.Insert(sb.Length() + 1, QStringLiteral("x")), cStringBuilder::ErreurIndiceHorsLimites);
  EXPECT_EQ(sb.Insert(-1, QStringLiteral("x")), cStringBuilder::ErreurIndiceHorsLimites);
  // The range must lie wholly inside the text: 3 + 2 = 5 goes past the 4 characters, and nothing
  // is removed, not even the last one.
  EXPECT_EQ(sb.Remove(3, 2), cStringBuilder::ErreurIndiceHorsLimites);
  EXPECT_EQ(sb.Remove(-1, 1), cStringBuilder::ErreurIndiceHorsLimites);
  EXPECT_EQ(sb.Remove(1, -1), cStringBuilder::ErreurIndiceHorsLimites);
  EXPECT_EQ(sb.ToString(), QStringLiteral("abcd"));
  EXPECT_EQ(sb.Capacity(), 8192);
}

TEST(cStringBuilder, RetirerGardeLaCapacite) {
  cStringBuilder sb;
  sb.Append(QStringLiteral("abcd"));
  EXPECT_EQ(sb.Remove(1, 2), cStringBuilder::Reussi);
  EXPECT_EQ(sb.ToString(), QStringLiteral("ad"));
  EXPECT_EQ(sb.Capacity(), 8192);
  // An empty range right at the end is valid: 2 + 0 does not exceed the length of 2.
  EXPECT_EQ(sb.Remove(2, 0), cStringBuilder::Reussi);
  EXPECT_EQ(sb.ToString(), QStringLiteral("ad"));
}

// A start below 1 counts as 1 (-5 finds "cd" at 3), a start past the end finds nothing, and mode 1
// ignores case. "da" would match at 4 if the search read on into the removed characters.
TEST(cStringBuilder, ChercherDansLeContenuSeulement) {
  cStringBuilder sb;
  sb.Append(QStringLiteral("abcdabcd"));
  sb.Remove(4, 4);  // the reserve still holds "abcd"
  const struct {
    QString texte;
    int debut;
    int mode;
    int position;
  } cas[] = {{QStringLiteral("d"), 1, 0, 4},  {QStringLiteral("B"), 1, 1, 2}, {QStringLiteral("B"), 1, 0, 0},
             {QStringLiteral("a"), 2, 0, 0},  {QStringLiteral("cd"), -5, 0, 3}, {QStringLiteral("da"), 1, 0, 0},
             {QStringLiteral("x"), 1, 0, 0},  {QStringLiteral("d"), 9, 0, 0}};
  for (const auto& c : cas) EXPECT_EQ(sb.Find(c.texte, c.debut, c.mode), c.position) << qPrintable(c.texte);
}

TEST(cStringBuilder, ViderEtRemplacer) {
  cStringBuilder sb;
  sb.Append(QString(20000, u'x'));
  // A shorter text reuses the three chunks already held, while an empty one releases them all. The
  // 9000 characters that follow therefore start from nothing and take two chunks.
  sb.TheString(QStringLiteral("abc"));
  EXPECT_EQ(sb.ToString(), QStringLiteral("abc"));
  EXPECT_EQ(sb.Capacity(), 24576);
  sb.TheString(QString());
  EXPECT_EQ(sb.Length(), 0);
  EXPECT_EQ(sb.Capacity(), 0);
  sb.TheString(QString(9000, u'y'));
  EXPECT_EQ(sb.Capacity(), 16384);
  sb.Clear();
  EXPECT_EQ(sb.Length(), 0);
  EXPECT_EQ(sb.Capacity(), 0);
  EXPECT_EQ(sb.ToString(), QString());
}

TEST(cStringBuilder, HeapMinimizeRendLesMorceauxInutiles) {
  cStringBuilder sb;
  sb.Append(QString(20000, u'x'));
  sb.Remove(3, 19997);
  EXPECT_EQ(sb.Capacity(), 24576);
  // Three characters remain, so two of the three chunks can go. The append afterwards shows that
  // the buffer is still usable.
  sb.HeapMinimize();
  EXPECT_EQ(sb.Capacity(), 8192);
  EXPECT_EQ(sb.ToString(), QStringLiteral("xxx"));
  sb.Append(QStringLiteral("y"));
  EXPECT_EQ(sb.ToString(), QStringLiteral("xxxy"));
}

// The chunk size may run from 1 to 2^30 - 1. With chunks of 100, 250 characters take 300; a
// refused size leaves 100 in force.
TEST(cStringBuilder, PasDeCroissance) {
  cStringBuilder sb;
  EXPECT_EQ(sb.ChunkSize(100), cStringBuilder::Reussi);
  sb.Append(QString(250, u'x'));
  EXPECT_EQ(sb.Capacity(), 300);
  EXPECT_EQ(sb.ChunkSize(0), cStringBuilder::ErreurDepassement);
  EXPECT_EQ(sb.ChunkSize(qint64(1) << 30), cStringBuilder::ErreurDepassement);
  EXPECT_EQ(sb.ChunkSize(), 100);
  EXPECT_EQ(sb.ChunkSize((qint64(1) << 30) - 1), cStringBuilder::Reussi);
  // Clear empties the buffer but keeps the chunk size that was set.
  sb.Clear();
  EXPECT_EQ(sb.ChunkSize(), (1 << 30) - 1);
}

}  // namespace
