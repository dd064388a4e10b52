#!/usr/bin/python3
"""Write every text of Lanternfall from the source strings kept in this script.

    /usr/bin/python3 tools/content/make_texts.py [--root REPO]

Writes, under assets/EngAssets/ (UTF-8 with byte-order mark, CR LF line ends):
  Tips/config.txt, Tips/0.txt .. Tips/9.txt
  Diary/0.txt .. Diary/6.txt, Diary/brokenRadio1to4.txt, Diary/movedShelf.txt
  trueend/ending.txt, trueend/delay.txt, badend/delay.txt
and the narrative lines of the scenes into game/scenes/StoryText.hpp.

Line-script files end with the terminator line "tag:fin" and no line end
after it; the tip texts are read whole and have no terminator.
The story these texts tell is tools/content/story-outline.md; the checker is
tools/content/check_texts.py.  Output is deterministic.
"""

import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

BOM = "\ufeff"
CRLF = "\r\n"
TERMINATOR = "tag:fin"

# ---------------------------------------------------------------------------
# Tips settings: placeholder, unused number, placeholder, tip text size.
CONFIG = ["blank", "51", "blank", "11"]

# ---------------------------------------------------------------------------
# Diary. File d is read on day d and headed with yesterday's date.
# A list of paragraphs; each paragraph a list of one to three lines.

DIARY = {
    # sunday, december 24 (read on monday, december 25)
    0: [
        ["Mum had to work a night shift on Christmas Eve.",
         "She said sorry three times. I said it's okay."],
        ["She left a little cake with one strawberry on top,",
         "and a note on the table:"],
        ["\"Working late. Be good. Don't open the door for anyone.",
         "I'll be home soon. Love, Mum.\""],
        ["It snowed in the evening. I went out on the balcony",
         "to watch the lanternfall under the streetlamp.",
         "It was so pretty that my hands forgot they were cold."],
        ["I don't remember coming back in.",
         "I woke up in my bed. Mum wasn't home yet."],
    ],
    # monday, december 25
    1: [
        ["Christmas. Santa didn't come.",
         "Maybe he knocked, and I didn't open the door.",
         "I'm not allowed to."],
        ["I ate half of the cake.",
         "I kept the half with the strawberry for Mum."],
        ["The clock in the kitchen stopped at twenty to eight.",
         "The radio only makes a noise like wind.",
         "The phone doesn't ring."],
        ["Mum's note says soon. I put it under my pillow."],
    ],
    # tuesday, december 26
    2: [
        ["The snow didn't stop all day.",
         "Nobody walked across the courtyard. Not even the cats."],
        ["The streetlamp stays on in the daytime now.",
         "I think it's keeping watch, like a big brother."],
        ["Nobody has lived next door since Mr Sato moved away.",
         "But tonight something scraped along our wall,",
         "slowly, like someone dragging a heavy bag."],
        ["I put my head under the blanket and counted to a hundred.",
         "Then I counted again."],
    ],
    # wednesday, december 27
    3: [
        ["I counted the food. Two cup noodles, one rice ball,",
         "four crackers. I'm being careful, so there's some for Mum."],
        ["I wrote MUM on the misty window with my finger,",
         "big, so she can see it from the street."],
        ["At night there were footsteps in the corridor.",
         "They stopped right outside our door.",
         "It didn't knock. It just breathed."],
        ["I thought of Mum's story, the wolf and the little goats.",
         "I didn't make a sound."],
    ],
    # thursday, december 28 (read on friday, december 29: the night of the visit)
    4: [
        ["Tonight it knocked. Knock. Knock. Knock."],
        ["It said, \"Haru, it's Mum. Open the door.\"",
         "But the voice was rough and low, like gravel.",
         "And Mum never knocks. She sings at the door."],
        ["I didn't answer.",
         "It said, \"I'll come back tomorrow night.\""],
        ["In Mum's story the wolf comes back the next night",
         "with a soft voice. The littlest goat pushes the big shelf",
         "in front of the door, and waits for his real mum."],
        ["Tomorrow I'm going to be the littlest goat."],
    ],
    # friday, december 29 (read on saturday; only reached with the shelf on friday)
    5: [
        ["I pushed the big shelf in front of the door.",
         "It was so heavy. I pushed with my back, like Mum does."],
        ["In the night it came back. It knocked very softly.",
         "\"Haru, sweetheart, it's Mum. Let me in.\"",
         "The voice was soft this time. But it didn't sing."],
        ["It scratched at the door for a long, long time.",
         "Then it went away. The streetlamp is still on, keeping watch."],
        ["Tomorrow is Saturday. Hanabira Rin's Anything Hour is on at night.",
         "Mum and I always listen to it together, with the lights off."],
        ["I want to hear a voice so much. Any voice."],
    ],
    # saturday, december 30 (read on sunday; only reached with the radio on saturday)
    6: [
        ["I turned on the radio. Only the wind noise again.",
         "I banged it on the top, like Mum does.",
         "It fell off and broke. Crash."],
        ["Then a voice came out of the broken radio.",
         "Hanabira Rin! She said, \"Here's a letter from a mum.\""],
        ["\"Haru, it's Mum. Remember our story? This is really me.",
         "The door is open now. I'm right here, and the snow is falling",
         "past the streetlamp. Lanternfall. Come home.\""],
        ["It was Rin's voice, but they were Mum's words.",
         "I know, because she wrote \"lanternfall\".",
         "That's what Mum calls the snow under our streetlamp."],
        ["I'm writing it all down so I don't forget.",
         "Tomorrow is the last day of the year."],
    ],
}

# Extra paragraphs appended to day d's diary (d = 1 to 4) after the radio or the
# shelf was chosen on day d - 1. Each file begins with an empty line.
BROKEN_RADIO = [
    "I turned the radio on. Only the wind noise.",
    "I banged it on top like Mum does, and it fell off and broke.",
    "Now it makes no sound at all. The room is very quiet.",
]
MOVED_SHELF = [
    "I pushed the big shelf in front of the door, like the littlest goat.",
    "It took ages. In the morning I pushed it back again,",
    "because Mum says a door must never be blocked, in case of fire.",
    "",
    "But one of its legs cracked on the way back.",
    "Now it won't move at all, however hard I push.",
]

# ---------------------------------------------------------------------------
# Closing text of the true ending: paragraphs of up to three lines,
# one per click, after the credits.
ENDING = [
    ["monday, february 5"],
    ["This is my new diary. Mum brought it to the hospital.",
     "I told her about the room, and the voice at the door that wasn't hers.",
     "She cried a bit."],
    ["I was in hospital for two weeks.",
     "I have a scar under my hair. Kei says it looks cool.",
     "Kei stayed with us until his school started."],
    ["Mum works in the daytime now. When she's late,",
     "I do my homework at Mio's table, downstairs in 104.",
     "Mio's mum always makes too much food."],
    ["Mr Button's ear is sewn back on. The radio is fixed too.",
     "On Saturdays we listen to Hanabira Rin with the lights off."],
    ["I don't go out on the balcony any more.",
     "But when it snows at night, Mum and I stand at the window",
     "and watch the lanternfall together."],
    ["When she comes home, she sings at the door.",
     "Every time."],
]

# ---------------------------------------------------------------------------
# Ending animation timing scripts. Coordinated with the frames
# described in story-outline.md.

BADEND_DELAYS = (
    [120] + [40] * 5            # 01-06 the dark room, snow outside
    + [10, 30, 10, 60]          # 07-10 the streetlamp flickers
    + [60] * 6                  # 11-16 the room's things fade one by one
    + [50] * 4                  # 17-20 closer to the bed
    + [60, 60, 80, 100]         # 21-24 the lamp dims
    + [100, 120, 150]           # 25-27 the lamp goes out
    + [200]                     # 28 dark, one snowflake
)

TRUEEND_DELAYS = {}
for n in range(1, 2):
    TRUEEND_DELAYS[n] = 60       # 01 the dark room (also shown during the fade-in)
for n in range(2, 7):
    TRUEEND_DELAYS[n] = 40       # 02-06 snow
for n in range(7, 19):
    TRUEEND_DELAYS[n] = 40       # 07-18 the radio glows, light drifts to the window
for n in range(19, 23):
    TRUEEND_DELAYS[n] = 50       # 19-22 Haru's face, his hand
for n in range(24, 39):
    TRUEEND_DELAYS[n] = 30       # 24-38 the dream dissolves into the hospital room
for n in range(39, 52):
    TRUEEND_DELAYS[n] = 40       # 39-51 the mother talks; closer
TRUEEND_DELAYS[53] = 40          # eyelids flutter
TRUEEND_DELAYS[54] = 40          # eyes half open
for n in range(56, 60):
    TRUEEND_DELAYS[n] = 60       # 56-59 outside: lanternfall
TRUEEND_DELAYS[60] = 120         # 60 the streetlamp in the snow (stays during the fade-out)


def badend_delay_lines():
    assert len(BADEND_DELAYS) == 28
    return ["%02d %d" % (i + 1, d) for i, d in enumerate(BADEND_DELAYS)]


def trueend_delay_lines():
    lines = []
    for n in range(1, 61):
        if n == 23:
            lines.append("23 stop")
        elif n == 52:
            lines += ["52 stop", "   100"] + ["blank"] * 6 + ["   100"]
        elif n == 55:
            lines += ["55 stop", "   200"] + ["blank"] * 2 + ["   100"]
        else:
            lines.append("%02d %d" % (n, TRUEEND_DELAYS[n]))
    return lines


# ---------------------------------------------------------------------------
# Tip texts, read whole and word-wrapped by the game. One list entry
# per line of the file; a paragraph is one long line, "" is an empty line.

TIPS = {}

TIPS[0] = [  # Imaginary Friend
    "Mio: Who are you waving at?",
    "Haru: Lantern.",
    "Mio: The streetlamp?",
    "Haru: He lives in it. The one by the bicycle shed.",
    "Mio: Streetlamps don't live.",
    "Haru: This one does. He keeps watch on our balcony when Mum's at work. He stays up all night, so I don't have to.",
    "Mio: What does he do in the daytime?",
    "Haru: Sleeps. That's why he's off.",
    "Mio: Okay. What does he look like?",
    "Haru: Tall. Thin. One eye. Very bright.",
    "Mio: That's a lamp, Haru.",
    "Haru: In winter he does a trick. When it snows, he lets his light fall down in little pieces. Mum calls it lanternfall. It means he's still awake.",
    "Mio: That's just snow in the light.",
    "Haru: It's both.",
    "Mio: Does he talk?",
    "Haru: No. But he said if I ever get lost, he'll keep the light on until Mum finds me.",
    "Mio: If he doesn't talk, how did he say it?",
    "Haru: He flickered.",
    "Mio: Um. Can he be my friend too?",
    "Haru: I'll ask him.",
]

TIPS[1] = [  # Male elementary school student falls from public housing balcony
    "December 25. An eight-year-old boy fell from a third-floor balcony at the Kitamachi public housing estate at about 7.40pm on Sunday, December 24.",
    "",
    "A resident coming home found him in a snow-covered hedge below and called an ambulance. The boy is in hospital, unconscious but stable.",
    "",
    "Police said he was alone in the flat. His mother, who works night shifts at a care home, had left for work that evening. He may have climbed onto an air-conditioning unit to watch the snow. The council says it will support the family.",
]

TIPS[2] = [  # "    Hanabira Rin's Anything Hour!" (the game puts a "♪" before the text)
    "(jingle) Hanabira Rin's Anything Hour! \u266a",
    "",
    "RIN: Good evening, good evening! It's Saturday the thirtieth, the last Anything Hour of the year, and you're listening to me, Hanabira Rin. Outside the studio it's snowing like it means it. Stay warm, everybody.",
    "",
    "RIN: First letter! From Tangerine Peel, who writes: \"My cat has learned to open the fridge. She doesn't take anything. She just sits inside.\" Tangerine Peel, I think your cat is telling you she's too warm. Or that she wants to be a yoghurt. \u266a",
    "",
    "RIN: Now. The next letter is a little different, and I asked the writer if I could read it in full. She said yes. So, everyone, please just listen for a minute.",
    "",
    "RIN (reading): \"Dear Rin. My son loves your show. Every Saturday we switch off the lights and listen together in the dark, and he laughs at all your jokes, even the ones he doesn't get.",
    "",
    "\"On Christmas Eve he had an accident while I was at work. He has been asleep in hospital ever since. The doctors say he may be able to hear us, so every evening I hold his little radio next to his pillow. If you read this, I know he'll be listening. So this part is for him.",
    "",
    "\"Haru, it's Mum. Remember our story, the littlest goat who only opens the door for his real mother's voice? This is really me. You were so brave. The door is open now. I'm right here, and the snow is falling past the streetlamp, the way you like it. Lanternfall. Come home.\"",
    "",
    "RIN: Sorry. Give me a second.",
    "",
    "RIN: Haru, if you're listening: your mum is right there. And all of us out here are keeping a light on for you too.",
    "",
    "RIN: This next song is for Haru, and for everyone who's waiting for someone tonight. \u266a",
    "",
    "(music)",
]

TIPS[3] = [  # Child Poverty
    "About one child in seven in this country grows up in relative poverty. For children of single parents it is nearly one in two.",
    "",
    "It is often hard to see, because what these children go without is ordinary: a warm room, a full fridge at the end of the month, an adult at home in the evening.",
    "",
    "School holidays are the hardest weeks. Without school lunch, some children eat one proper meal a day.",
    "",
    "If you know a child who is often alone, learn their name. Say hello. Let them know which door to knock on.",
]

TIPS[4] = [  # Some Children Talking
    "Friday, December 22. The last day of term. Class 3-2, after the bell.",
    "",
    "\"What are you getting for Christmas?\"",
    "\"A game. My dad said. Probably.\"",
    "\"I'm getting a bike. A real one, with gears.\"",
    "\"Haru, what about you?\"",
    "\"Mum has to work on Christmas Eve. But she's getting a cake first. With a strawberry.\"",
    "\"Just one strawberry?\"",
    "\"It's a small cake. It's for two people.\"",
    "\"Your mum works a lot.\"",
    "\"She works nights. She looks after old people, so they aren't alone at night.\"",
    "\"Who looks after you?\"",
    "\"I look after me. And Mr Button. And there's Lantern.\"",
    "\"Not the lamp again.\"",
    "\"Shut up, Daichi. Haru, what are you doing for New Year?\"",
    "\"Mum says we'll go up the hill and see the first sunrise. And maybe Kei will come.\"",
    "\"Who's Kei?\"",
    "\"My big brother. He's seventeen. He lives at Grandma's. He's really tall.\"",
    "\"Cool.\"",
    "\"If you're bored in the holidays, you can come to ours. My mum always makes too much food anyway.\"",
    "\"Really?\"",
    "\"Really. Number 104, the blue door. Just knock.\"",
    "\"Okay. After New Year.\"",
    "\"Promise?\"",
    "\"Promise.\"",
]

TIPS[5] = [  # Keepers of the Chill - Guild Chat
    # One chat message a line, each short enough not to wrap in the tip reader at either window
    # size, so every line starts with its speaker.
    "[Guild] Keepers of the Chill - December 30, 23:12",
    "",
    "<Frostbyte> raid tomorrow 9pm, who's in",
    "<Frostbyte> bring potions. looking at you, Muffin",
    "<MuffinKnight> one time. ONE time i forgot",
    "<Yukidaruma> in",
    "<Glacierheart> can't, sorry. not tomorrow",
    "<Glacierheart> maybe not for a while",
    "<Frostbyte> our healer abandons us on new year's eve??",
    "<Glacierheart> my little brother had an accident",
    "<Glacierheart> christmas eve. fell off our balcony",
    "<Glacierheart> he's in hospital. he hasn't woken up yet",
    "<MuffinKnight> oh no",
    "<Yukidaruma> kei i'm so sorry",
    "<Frostbyte> forget the raid. is he ok? is your mum ok?",
    "<Glacierheart> they say he's stable",
    "<Glacierheart> mum's at the hospital every day",
    "<Glacierheart> she talks to him all the time",
    "<Glacierheart> the doctors said he might hear",
    "<Glacierheart> i'm taking the first train tomorrow",
    "<Glacierheart> grandma's lending me the fare",
    "<Yukidaruma> wait. the letter on the radio tonight?",
    "<Yukidaruma> hanabira rin's show?",
    "<Yukidaruma> a mum wrote in. her boy's asleep in hospital",
    "<Yukidaruma> rin had to stop reading",
    "<Yukidaruma> i was crying in the car at a red light",
    "<Glacierheart> yeah. that was mum",
    "<Glacierheart> she didn't tell me she sent it",
    "<Glacierheart> he loves that show",
    "<Glacierheart> they listen in the dark every saturday",
    "<MuffinKnight> then he heard it",
    "<MuffinKnight> i'm deciding that he heard it",
    "<Frostbyte> same",
    "<Frostbyte> tell him the keepers of the chill",
    "<Frostbyte> are holding a spot for him",
    "<Frostbyte> guild mascot. no potions required",
    "<Glacierheart> lol. he'd like that",
    "<Glacierheart> he thinks i'm a knight in this game",
    "<Yukidaruma> you ARE a knight",
    "<Glacierheart> i'm a healer",
    "<Yukidaruma> a healer knight. go and heal",
    "<Glacierheart> going. thanks, all of you. really",
    "<MuffinKnight> safe trip, kei",
    "<Yukidaruma> we'll keep a light on",
    "* Glacierheart has logged out.",
]

TIPS[6] = [  # Excerpt From a Lyric Sheet
    "LANTERNFALL (from \"Small Hours\", track 9)",
    "",
    "Third floor, there's a window I know,",
    "there's a small one sleeping there.",
    "The key is cold and the night is long,",
    "but I'd run up every stair.",
    "",
    "Lanternfall, lanternfall,",
    "light the way I go.",
    "If I'm late, then lock the door,",
    "wait for the voice you know.",
    "",
    "Look outside at the lamp and the snow:",
    "I am walking home below.",
]

TIPS[7] = [  # The Knock on Thursday
    "Mum's version, the way she tells it at bedtime.",
    "",
    "Once upon a time there was a mother goat who had to go to work every night, and a littlest goat who stayed at home.",
    "",
    "\"Lock the door,\" said the mother goat. \"Don't open it for anyone. When I come home, I'll sing at the door, and then you'll know it's me.\"",
    "",
    "On Thursday night there was a knock. Knock. Knock. Knock.",
    "",
    "\"Open the door, little one,\" said a voice. \"It's your mother.\" But the voice was rough and low, like gravel under a tyre, and it didn't sing.",
    "",
    "\"You're not my mum,\" said the littlest goat. \"My mum's voice is soft, and she sings.\" And the voice went away, grumbling, \"I'll come back tomorrow night.\"",
    "",
    "It was the wolf, of course. The wolf who lived in the empty flat next door.",
    "",
    "All the next day the wolf practised a soft voice. And all the next day the littlest goat pushed and pushed the big shelf, a little at a time, until it stood in front of the door.",
    "",
    "On Friday night the wolf came back. \"Open up, sweetheart,\" it said, softly, softly. \"It's Mum.\" But it didn't sing. The littlest goat held his breath. The wolf scratched and scraped, but the shelf didn't move, and at last the wolf gave up and went home to sulk.",
    "",
    "And on Sunday, when the sky was getting light, the real mother goat came up the stairs, and she didn't knock. She sang. The littlest goat moved the shelf and opened the door, and she hugged him so hard that his ears went flat.",
    "",
    "\"What if I'm asleep and I miss the singing?\" Haru asks, every time.",
    "",
    "\"Then I'll sing louder,\" says Mum. \"I'll sing until you wake up.\"",
]

TIPS[8] = [  # To Big Brother
    "To Big Brother Kei,",
    "",
    "How are you? I am fine. It is cold here. Is it cold at Grandma's? Is there snow? We don't have snow yet.",
    "",
    "I got a star sticker for my kanji test. Eighteen out of twenty.",
    "",
    "Mum works nights now, at the care home. When she comes home in the morning she makes my breakfast, and then she sleeps and I go to school. So we mostly see each other at breakfast. And on Saturdays, when we listen to the radio.",
    "",
    "Mr Button is fine. His left ear is coming off. Mum says she will sew it when she has a day off. I told him to be patient.",
    "",
    "I am not scared at night. Well, a little bit, sometimes. But I check the door two times, and Lantern is there. (Lantern is the streetlamp. I will explain when you come.)",
    "",
    "Are you coming for New Year? Mum says maybe, if there is money for the train. You can have my New Year money from last year. I still have all of it.",
    "",
    "Do you still play the game with the knights? I think you would be a good knight.",
    "",
    "Please write back.",
    "",
    "From Haru (your brother)",
    "",
    "P.S. I drew you. You are the tall one.",
]

TIPS[9] = [  # A Story about a Mother
    "She was twenty when Kei was born and twenty-nine when Haru came, and she has been tired ever since. She doesn't mind. Most days it is a good kind of tired.",
    "",
    "She works nights at a care home, because nights pay a little more, and a little more is the difference between paying the gas bill and not. On Christmas Eve the home was short of staff. She said yes, because Christmas Eve pays double. She bought a small cake with one strawberry and left a note on the table.",
    "",
    "A little after nine her phone rang.",
    "",
    "She does not remember the taxi. She remembers the hospital corridor, the smell of it, and a nurse who held her hand as if they had known each other for years.",
    "",
    "The doctors say some patients can hear, even when they cannot answer. So she talks. She tells him about the weather and the news, and about the cat on the next ward that isn't allowed to be there. She tells him the story of the wolf and the littlest goat, her version, twice a day.",
    "",
    "On the third day she brought his radio from home. She had stood in the flat for a long time, looking at his diary on the table, and had not opened it.",
    "",
    "On the fourth day she wrote a letter, tore it up, and wrote it again, and posted it to the radio station on her way back to the hospital.",
    "",
    "On Saturday night she held the radio by his pillow and heard her own words in someone else's voice. She had to go out into the corridor for a while.",
    "",
    "When she came back, she took his hand and began, again, to talk.",
]

# ---------------------------------------------------------------------------
# Narrative lines of the scenes (game/scenes/StoryText.hpp).

# Item descriptions, indexed by item id; "" for items without text.
# Each is one text for the room text box; lines separated by "\n".
ITEM_DESCRIPTIONS = {
    4: ["Empty noodle cups, cracker wrappers, the ribbon off the cake box.",
        "A crumpled letter from school: \"Holiday meals for children\"."],
    5: ["Mr Button. Kei gave him to me when he went to live at Grandma's.",
        "One of his ears is coming off. Mum said she'd sew it back on.",
        "I told him he's in charge of the bed while I'm up."],
    6: ["My school bag. The winter homework is still in it.",
        "\"My plans for the new year\". Mum said we'd go and see the first sunrise."],
    7: ["Behind Mum's coats, next to the bottom drawer, there's a CD case."],
    8: ["Mum's old albums. On one cover she's young, laughing, holding a guitar.",
        "The last song is called \"Lanternfall\". That's our word."],
    9: ["The boy in the mirror has a white bandage round his head.",
        "My head doesn't hurt at all."],
}
ITEM_LINE_COUNTS = {4: 2, 5: 3, 6: 2, 7: 1, 8: 2, 9: 2}   # fixed by the room scene

ITEM_NAMES = ["", "radio", "diary", "shelf", "garbage bin", "doll", "backpack",
              "closet", "CD case", "mirror"]

# The neighbour's lines, the second text box on the night of day 4.
DOTS = "." * 54
NEIGHBOUR_LINES = [
    "......*grind*......*squeeze*......",
    "......*gulp*......*swallow*......",
    DOTS + "\n" + DOTS,
    DOTS + "\n" + DOTS,
]

# The mother's monologue: 13 lines in groups of 1, 10 and 2.
MONOLOGUE = [
    # group 1: the animation stops on frame 23 (Haru's hand closes round hers)
    "Haru? Haru! You squeezed my hand!",
    # group 2: frame 52 (the hospital room, the mother leaning close): a few words, then the
    # song she sings at the door, so he knows it is really her
    "It's Mum, sweetheart. I'm right here.",
    "I'm sorry I was late. I'm so sorry.",
    "Kei's here too. He's asleep outside, in his coat.",
    "It's snowing outside, past the streetlamp. The way you like it.",
    "Shall I sing? Like I do at the door, so you know it's me.",
    "\u266a Third floor, there's a window I know,\nthere's a small one sleeping there. \u266a",
    "\u266a The key is cold and the night is long,\nbut I'd run up every stair. \u266a",
    "\u266a Lanternfall, lanternfall,\nlight the way I go. \u266a",
    "\u266a If I'm late, then lock the door,\nwait for the voice you know. \u266a",
    "\u266a Look outside at the lamp and the snow:\nI am walking home below. \u266a",
    # group 3: frame 55 (his eyes open)
    "There you are. I said I'd sing until you woke up.",
    "It's almost the new year. Let's go home together, when you're ready.",
]
MONOLOGUE_GROUPS = [1, 10, 2]


# ---------------------------------------------------------------------------
# Writers.

def line_script(lines):
    """A line-script file: lines, then the terminator with no line end after it."""
    return BOM + "".join(line + CRLF for line in lines) + TERMINATOR


def paragraphs_to_lines(paragraphs):
    lines = []
    for i, para in enumerate(paragraphs):
        if i:
            lines.append("")
        lines.extend(para)
    return lines


def tip_file(lines):
    return BOM + CRLF.join(lines)


def cpp_literal(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\"":
            out.append("\\\"")
        elif ch == "\n":
            out.append("\\n")
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        elif ord(ch) <= 0xFFFF:
            out.append("\\u%04X" % ord(ch))
        else:
            out.append("\\U%08X" % ord(ch))
    return "u\"" + "".join(out) + "\""


def story_header():
    h = []
    h.append("// Generated by tools/content/make_texts.py: edit the texts there and run it again.")
    h.append("// The narrative lines the room and ending scenes show.")
    h.append("// The story they belong to: tools/content/story-outline.md.")
    h.append("// Header-only, no engine includes; String is UTF-16, so every text is a u\"\" literal.")
    h.append("// Lines inside one text are separated by \"\\n\"; the text box wraps at 80 characters")
    h.append("// (TypewriterText) and every line here is shorter, so what is written is shown.")
    h.append("#pragma once")
    h.append("")
    h.append("namespace story {")
    h.append("")
    h.append("// Item ids.")
    h.append("inline constexpr int kItemCount = 10;")
    h.append("")
    h.append("// Item names, indexed by item id; the room's prompt is \"should I choose the \" + name + \"?\".")
    h.append("inline constexpr const char16_t* kItemNames[kItemCount] = {")
    for i, n in enumerate(ITEM_NAMES):
        h.append("    %s,  // %d" % (cpp_literal(n), i))
    h.append("};")
    h.append("")
    h.append("// Item descriptions, indexed by item id: the text of the interaction's describe step,")
    h.append("// shown in the room text box. Garbage bin (4): its contents, Q6. Doll (5): Q4.")
    h.append("// Backpack (6): Q6. Closet (7): the CD case beside a drawer, Q6, then the CD case becomes")
    h.append("// choosable. CD case (8): Q4. Mirror (9): Q4. Radio, diary and shelf (1 to 3) have no text.")
    h.append("inline constexpr const char16_t* kItemDescriptions[kItemCount] = {")
    for i in range(10):
        text = "\n".join(ITEM_DESCRIPTIONS.get(i, []))
        h.append("    // %d %s" % (i, ITEM_NAMES[i] or "(unused)"))
        h.append("    %s," % cpp_literal(text))
    h.append("};")
    h.append("")
    h.append("// Number of lines of each item description (the room scene fixes them).")
    h.append("inline constexpr int kItemDescriptionLines[kItemCount] = {%s};" % ", ".join(
        str(ITEM_LINE_COUNTS.get(i, 0)) for i in range(10)))
    h.append("")
    h.append("// The neighbour's visit on the night of day 4 without the shelf: the second")
    h.append("// text box, centred at (cx, A1.y + H / 80) on the dark screen. [0] at step 26, [1] at")
    h.append("// step 27, [2] and [3] (two lines of 54 dots each) at steps 28 and 29.")
    h.append("inline constexpr const char16_t* kNeighbourLines[4] = {")
    for text in NEIGHBOUR_LINES:
        h.append("    %s," % cpp_literal(text))
    h.append("};")
    h.append("")
    h.append("// The mother's monologue in the true ending, in the room text box below the")
    h.append("// animation, top-left at (cx / 7, cy + 62 H / 200). [0] while the animation stops on")
    h.append("// frame 23 (step m = 0); [1] to [10] on frame 52 (m = 2 to 11); [11] and [12] on frame 55")
    h.append("// (m = 13, 14).")
    h.append("inline constexpr const char16_t* kMonologue[13] = {")
    for i, text in enumerate(MONOLOGUE):
        if i in (0, 1, 11):
            h.append("    // group %d" % (1 if i == 0 else 2 if i == 1 else 3))
        h.append("    %s," % cpp_literal(text))
    h.append("};")
    h.append("")
    h.append("// Sizes of the monologue's three groups (one per animation stop).")
    h.append("inline constexpr int kMonologueGroups[3] = {%s};" % ", ".join(str(g) for g in MONOLOGUE_GROUPS))
    h.append("")
    h.append("}  // namespace story")
    # clang-format's style of the project: two-space indents.
    return "\n".join(l[2:] if l.startswith("    ") else l for l in h) + "\n"


def clang_formatted(text, path):
    """The C++ text as the tree's .clang-format lays it out, so that a regenerated header
    equals the formatted one in the repository.  Without clang-format the text is kept as
    written (and a note says so)."""
    tool = shutil.which("clang-format-14") or shutil.which("clang-format")
    if tool is None:
        print("note: clang-format not found; %s is written unformatted" % path)
        return text
    result = subprocess.run([tool, "--style=file", "--assume-filename=" + path],
                            input=text.encode("utf-8"), stdout=subprocess.PIPE, check=True)
    return result.stdout.decode("utf-8")


def outputs(root=ROOT):
    """Map of repository-relative path -> text of every generated file."""
    files = {}
    a = "assets/EngAssets/"
    files[a + "Tips/config.txt"] = line_script(CONFIG)
    for i in range(10):
        files[a + "Tips/%d.txt" % i] = tip_file(TIPS[i])
    for d in range(7):
        files[a + "Diary/%d.txt" % d] = line_script(paragraphs_to_lines(DIARY[d]))
    files[a + "Diary/brokenRadio1to4.txt"] = line_script([""] + BROKEN_RADIO)
    files[a + "Diary/movedShelf.txt"] = line_script([""] + MOVED_SHELF)
    files[a + "trueend/ending.txt"] = line_script(paragraphs_to_lines(ENDING))
    files[a + "badend/delay.txt"] = line_script(badend_delay_lines())
    files[a + "trueend/delay.txt"] = line_script(trueend_delay_lines())
    header = "game/scenes/StoryText.hpp"
    files[header] = clang_formatted(story_header(), os.path.join(root, header))
    return files


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=ROOT)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail if a file differs from what would be written")
    args = parser.parse_args(argv)
    assert len(MONOLOGUE) == 13 and sum(MONOLOGUE_GROUPS) == 13
    for i, lines in ITEM_DESCRIPTIONS.items():
        assert len(lines) == ITEM_LINE_COUNTS[i], i
    stale = []
    for rel, text in sorted(outputs(args.root).items()):
        path = os.path.join(args.root, rel)
        data = text.encode("utf-8")
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(rel)
            except FileNotFoundError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote %s (%d bytes)" % (rel, len(data)))
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
