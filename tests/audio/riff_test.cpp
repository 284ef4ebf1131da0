// SPDX-License-Identifier: MIT
// The RIFF reader under the WAV loader: reads are not bounded by chunks, ascending skips
// the pad byte, searches stay within the parent.
#include <gtest/gtest.h>

#include "platform/riff.h"
#include "tests/support/scratch_dir.h"
#include "wav_fixture.h"

using platform::riff::Chunk;
using platform::riff::MakeFourCC;
using platform::riff::Reader;

namespace {

constexpr auto Wave = MakeFourCC('W', 'A', 'V', 'E');

TEST(RiffReader, ReadsPastAChunkAndAscendsToItsPaddedEnd) {
  testsupport::ScratchDir dir;
  const std::string path = dir.Write(
      "a.wav", wav::Riff("WAVE", {wav::Chunk("odd ", {1, 2, 3}), wav::Chunk("next", {9, 8})}));
  Reader reader;
  ASSERT_TRUE(reader.Open(path.c_str()));
  Chunk form, odd, next;
  ASSERT_TRUE(reader.DescendRiff(form, Wave));
  EXPECT_EQ(form.formType, Wave);
  EXPECT_EQ(form.dataOffset, 8u);
  EXPECT_EQ(form.size, 4u + 12u + 10u);
  ASSERT_TRUE(reader.DescendChunk(odd, MakeFourCC('o', 'd', 'd', ' '), form));
  EXPECT_EQ(odd.size, 3u);
  EXPECT_EQ(odd.dataOffset, 20u);
  uint8_t bytes[6] = {};
  EXPECT_EQ(reader.Read(bytes, 6), 6u);  // the data, the pad byte, then the next header
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[4], 'n');
  ASSERT_TRUE(reader.Ascend(odd));
  EXPECT_EQ(reader.Remaining(), 10u);
  ASSERT_TRUE(reader.DescendChunk(next, MakeFourCC('n', 'e', 'x', 't'), form));
  EXPECT_EQ(reader.Read(bytes, 6), 2u);  // only what the file holds
  EXPECT_EQ(bytes[0], 9);
  // Searching on from the end finds nothing, and an earlier chunk is not found again.
  Chunk again;
  EXPECT_FALSE(reader.DescendChunk(again, MakeFourCC('o', 'd', 'd', ' '), form));
  reader.Close();
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.Read(bytes, 1), 0u);
}

TEST(RiffReader, SearchesStopAtTheParentsEnd) {
  testsupport::ScratchDir dir;
  // The RIFF form declares only its "fmt " chunk; "data" lies after it in the file.
  wav::Bytes file = wav::Riff("WAVE", {wav::Chunk("fmt ", wav::Samples(4)),
                                       wav::Chunk("data", wav::Samples(4))});
  file[4] = 4 + 12;
  Reader reader;
  ASSERT_TRUE(reader.Open(dir.Write("b.wav", file).c_str()));
  Chunk form, chunk;
  ASSERT_TRUE(reader.DescendRiff(form, Wave));
  EXPECT_FALSE(reader.DescendChunk(chunk, MakeFourCC('d', 'a', 't', 'a'), form));
}

TEST(RiffReader, OnlyRegularFilesOpen) {
  testsupport::ScratchDir dir;
  Reader reader;
  EXPECT_FALSE(reader.Open(dir.path().c_str()));
  EXPECT_FALSE(reader.Open(dir.File("none").c_str()));
  EXPECT_FALSE(reader.Open(nullptr));
  EXPECT_FALSE(reader.IsOpen());
}

}  // namespace
