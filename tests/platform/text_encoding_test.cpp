#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace tellario {
namespace {

struct DecodeCase {
  const char* what;
  std::string bytes;
  TextEncoding encoding;
  std::string text;  // code page 437
  long unmapped;
};

TEST(TextEncoding, RecognisesAndConverts) {
  const std::vector<DecodeCase> cases = {
      {"plain ASCII", "Mehl\r\n", TextEncoding::Cp437, "Mehl\r\n", 0},
      {"code page 437",
       "K\x84se, Stra\xE1"
       "e",
       TextEncoding::Cp437, "Käse, Straße"_cp, 0},
      {"UTF-8", "Käse, Straße, ½ Tasse", TextEncoding::Utf8, "Käse, Straße, ½ Tasse"_cp, 0},
      {"UTF-8 with byte order mark",
       "\xEF\xBB\xBF"
       "Öl",
       TextEncoding::Utf8, "Öl"_cp, 0},
      {"Latin-1",
       "K\xE4se, Stra\xDF"
       "e, \xC4pfel",
       TextEncoding::Latin1, "Käse, Straße, Äpfel"_cp, 0},
      {"Windows-1252 quotes and euro", "\x84\x48\xFChner\x93 mit K\xE4se 5 \x80", TextEncoding::Latin1,
       "\"Hühner\" mit Käse 5 EUR"_cp, 3},
      {"UTF-8 letters code page 437 lacks", "Crème brûlée, Õ, €, ☃", TextEncoding::Utf8, "Crème brûlée, O, EUR, ?"_cp,
       3},
      {"broken UTF-8 is 8-bit text",
       "M\xFC"
       "sli \xC3",
       TextEncoding::Latin1, "Müsli A"_cp, 1},
      {"a degree sign read as Latin-1 once", "350ø F, 180øC, Smørrebrød", TextEncoding::Utf8,
       "350° F, 180°C, Smorrebrod"_cp, 2},
      {"a tie stays code page 437", "\xE1\xDF", TextEncoding::Cp437, "\xE1\xDF", 0},
      {"frame lines are no Latin-1 letters", "\xDA\xC4\xC4 Zutaten \xC4\xC4\xBF\r\n\xC4\xC4\xC4\xC4 \x94l",
       TextEncoding::Cp437, "┌── Zutaten ──┐\r\n──── öl"_cp, 0},
      {"a byte Windows-1252 lacks is code page 437",
       "F\x81r K\xE4se, Stra\xDF"
       "e",
       TextEncoding::Cp437,
       "F\x81r K\xE4se, Stra\xDF"
       "e",
       0},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(RecogniseEncoding(c.bytes), c.encoding) << c.what;
    EXPECT_EQ(DecodeOutsideText(c.bytes).Invalid, 0) << c.what;
    const DecodedText d = DecodeOutsideText(c.bytes);
    EXPECT_EQ(d.Text, c.text) << c.what;
    EXPECT_EQ(d.Unmapped, c.unmapped) << c.what;
  }
}

// A few broken bytes in UTF-8 text: the text stays UTF-8 and the bytes are counted.
TEST(TextEncoding, AFewBrokenBytesInUtf8AreCounted) {
  const std::string bytes =
      "Käse, Müsli, Öl, Äpfel, Süßes; M\xFC"
      "sli \xE2\x82 Ende \xC3";
  EXPECT_EQ(RecogniseEncoding(bytes), TextEncoding::Utf8);
  const DecodedText d = DecodeOutsideText(bytes);
  EXPECT_EQ(d.Text, "Käse, Müsli, Öl, Äpfel, Süßes; M?sli ? Ende ?"_cp);
  EXPECT_EQ(d.Invalid, 4);
  EXPECT_EQ(d.Unmapped, 0);
  // As many broken bytes as UTF-8 letters: 8-bit text.
  EXPECT_EQ(RecogniseEncoding("Käse und M\xFC"
                              "sli"),
            TextEncoding::Latin1);
}

// A file read in small pieces, each cut where PieceCut allows, is recognised
// and decoded as the whole: no character and no letter pair is split.
TEST(TextEncoding, PiecesGiveWhatTheWholeGives) {
  const std::string cases[] = {
      "Käse, Straße, ½ Tasse\r\nÖl und Äpfel ☃ mit Crème\r\n",
      "\xEF\xBB\xBF"
      "Öl, Müsli, Süßes und mehr Öl",
      "K\xE4se, Stra\xDF"
      "e, \xC4pfel; M\xFC"
      "sli und \xF6l",
      "\xDA\xC4\xC4 Zutaten \xC4\xC4\xBF\r\n\xC4\xC4\xC4\xC4 \x94l K\x84se",
      "Käse ist gut, aber dann: M\xFC"
      "sli",  // valid UTF-8 first, broken later
      "Käse, Öl und Äpfel, dann M\xFC"
      "sli",  // UTF-8 with one broken byte
      "Apfel und Birne\r\nF\x81r K\xE4se",
  };
  for (const std::string& bytes : cases) {
    for (std::size_t size = 2; size <= 9; ++size) {
      EncodingRecogniser recogniser;
      std::vector<std::string> pieces;
      for (std::string_view rest = bytes; !rest.empty();) {
        // The last cut within size bytes, or the first one further on.
        std::size_t cut = 0;
        for (std::size_t look = size; cut == 0; ++look)
          cut = look >= rest.size() ? rest.size() : PieceCut(rest.substr(0, look));
        pieces.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(cut);
      }
      for (const std::string& piece : pieces) recogniser.Add(piece);
      ASSERT_EQ(recogniser.Result(), RecogniseEncoding(bytes)) << bytes << " in pieces of " << size;
      OutsideTextDecoder decoder(recogniser.Result());
      std::string text;
      for (const std::string& piece : pieces) decoder.Decode(piece, text);
      const DecodedText whole = DecodeOutsideText(bytes);
      EXPECT_EQ(text, whole.Text) << bytes << " in pieces of " << size;
      EXPECT_EQ(decoder.Unmapped(), whole.Unmapped) << bytes;
      EXPECT_EQ(decoder.Invalid(), whole.Invalid) << bytes;
    }
  }
}

TEST(TextEncoding, WritesBackInTheEncodingItCameIn) {
  const std::string text = "Käse ½ Straße \"Ü\"\r\n"_cp;
  for (const std::string& original : {std::string("Käse ½ Straße \"Ü\"\r\n"),
                                      std::string("K\xE4se \xBD Stra\xDF"
                                                  "e \"\xDC\"\r\n"),
                                      text}) {
    const DecodedText d = DecodeOutsideText(original);
    EXPECT_EQ(d.Text, text);
    EXPECT_EQ(EncodeOutsideText(d.Text, d.Encoding), original);
  }
  // The Windows-1252 bullet is read as code page 437's bullet and written back as itself.
  EXPECT_EQ(EncodeOutsideText(DecodeOutsideText("\x95 Mehl, K\xE4se").Text, TextEncoding::Latin1),
            "\x95 Mehl, K\xE4se");
  EXPECT_EQ(EncodeOutsideText("\xC9\xCD\xBB", TextEncoding::Latin1), "???");  // box corners have no Latin-1 form
}

}  // namespace
}  // namespace tellario
