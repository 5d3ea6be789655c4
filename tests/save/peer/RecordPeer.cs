// The save records as the platform's standard serialiser sees them. The interop test compiles
// this as Tarnwick.exe, so the assembly's name is the library name our streams carry.
//
//   mono Tarnwick.exe write DIR          writes every case as DIR/<case>.dat and prints
//                                        "<case>\t<description>" of the record read back
//   mono Tarnwick.exe read DIR CASE...   reads DIR/<case>.dat and prints the description
//   mono Tarnwick.exe bench N            prints "<name>\t<ns per op>" for the benchmark records
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Quarn.Save
{
    static class Peer
    {
        // How the next GetObjectData writes its record: "" as the game does, "old" without one
        // member, "wide" with other numeric types, "dup" with a text referenced twice.
        public static string mode = "";

        public static T Get<T>(SerializationInfo info, string name, T def)
        {
            foreach (SerializationEntry e in info)
            {
                if (e.Name == name)
                    return e.Value == null ? default(T) : (T)info.GetValue(name, typeof(T));
            }
            return def;
        }

        public static string Text(string s)
        {
            if (s == null) return "null";
            var sb = new StringBuilder();
            foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
            return sb.ToString();
        }

        public static string Bits(float f)
        {
            return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8");
        }

        // A picture is described by the size in its PNG header.
        public static string Picture(byte[] png)
        {
            if (png == null) return "null";
            if (png.Length < 24) return "bad";
            int w = (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
            int h = (png[20] << 24) | (png[21] << 16) | (png[22] << 8) | png[23];
            return w + "x" + h;
        }

        public static string Bools(bool[] a)
        {
            if (a == null) return "null";
            var sb = new StringBuilder(a.Length + ":");
            foreach (bool b in a) sb.Append(b ? '1' : '0');
            return sb.ToString();
        }

        public static string Floats(float[] a)
        {
            if (a == null) return "null";
            var parts = new string[a.Length];
            for (int i = 0; i < a.Length; ++i) parts[i] = Bits(a[i]);
            return a.Length + ":" + string.Join(",", parts);
        }

        public static string Ints(int[] a)
        {
            if (a == null) return "null";
            var parts = new string[a.Length];
            for (int i = 0; i < a.Length; ++i) parts[i] = a[i].ToString();
            return a.Length + ":" + string.Join(",", parts);
        }
    }

    [Serializable]
    public class SvSettings : ISerializable
    {
        public float music = 1, effect = 1;
        public byte control, layout, camera;

        public SvSettings() { }

        protected SvSettings(SerializationInfo info, StreamingContext context)
        {
            music = Peer.Get(info, "music", 1f);
            effect = Peer.Get(info, "effect", 1f);
            control = Peer.Get(info, "control", (byte)0);
            layout = Peer.Get(info, "layout", (byte)0);
            camera = Peer.Get(info, "camera", (byte)0);
        }

        public void GetObjectData(SerializationInfo info, StreamingContext context)
        {
            if (Peer.mode == "wide")
            {
                info.AddValue("music", (double)music);
                info.AddValue("effect", (int)effect);
                info.AddValue("control", (int)control);
                info.AddValue("layout", (long)layout);
                info.AddValue("camera", (short)camera);
                return;
            }
            info.AddValue("music", music);
            info.AddValue("effect", effect);
            info.AddValue("control", control);
            info.AddValue("layout", layout);
            info.AddValue("camera", camera);
        }

        public override string ToString()
        {
            return "music=" + Peer.Bits(music) + " effect=" + Peer.Bits(effect) + " control=" + control +
                   " layout=" + layout + " camera=" + camera;
        }
    }

    [Serializable]
    public class SvProfile : ISerializable
    {
        public string name;
        public byte[] sprite;

        public SvProfile() { }

        protected SvProfile(SerializationInfo info, StreamingContext context)
        {
            name = Peer.Get<string>(info, "name", null);
            sprite = Peer.Get<byte[]>(info, "sprite", null);
        }

        public void GetObjectData(SerializationInfo info, StreamingContext context)
        {
            info.AddValue("name", name);
            info.AddValue("sprite", sprite);
        }

        public override string ToString()
        {
            return "name=" + Peer.Text(name) + " sprite=" + Peer.Picture(sprite);
        }
    }

    [Serializable]
    public class SvPlayer : ISerializable
    {
        public string nick;
        public int cash = 5000, gold = 5, score, energy = 100, exp, level;
        public byte lastBody;

        public SvPlayer() { }

        protected SvPlayer(SerializationInfo info, StreamingContext context)
        {
            nick = Peer.Get<string>(info, "nick", null);
            cash = Peer.Get(info, "cash", 5000);
            gold = Peer.Get(info, "gold", 5);
            score = Peer.Get(info, "score", 0);
            energy = Peer.Get(info, "energy", 100);
            exp = Peer.Get(info, "exp", 0);
            level = Peer.Get(info, "level", 0);
            lastBody = Peer.Get(info, "lastBody", (byte)0);
        }

        public void GetObjectData(SerializationInfo info, StreamingContext context)
        {
            info.AddValue("nick", nick);
            if (Peer.mode == "wide") info.AddValue("cash", (long)cash); else info.AddValue("cash", cash);
            if (Peer.mode == "wide") info.AddValue("gold", (byte)gold); else info.AddValue("gold", gold);
            info.AddValue("score", score);
            if (Peer.mode != "old") info.AddValue("energy", energy);
            info.AddValue("exp", exp);
            if (Peer.mode == "wide") info.AddValue("level", (double)level); else info.AddValue("level", level);
            if (Peer.mode == "wide") info.AddValue("lastBody", (int)lastBody); else info.AddValue("lastBody", lastBody);
            // The same text object twice: the second is written as a reference to the first.
            if (Peer.mode == "dup") info.AddValue("title", nick);
        }

        public override string ToString()
        {
            return "nick=" + Peer.Text(nick) + " cash=" + cash + " gold=" + gold + " score=" + score +
                   " energy=" + energy + " exp=" + exp + " level=" + level + " lastBody=" + lastBody;
        }
    }

    [Serializable]
    public class SvMission : ISerializable
    {
        public int max;
        public bool[] unlocked;
        public int[] score;

        public SvMission() { }

        protected SvMission(SerializationInfo info, StreamingContext context)
        {
            max = Peer.Get(info, "max", 0);
            unlocked = Peer.Get<bool[]>(info, "unlocked", null);
            score = Peer.Get<int[]>(info, "score", null);
        }

        public void GetObjectData(SerializationInfo info, StreamingContext context)
        {
            info.AddValue("max", max);
            info.AddValue("unlocked", unlocked);
            info.AddValue("score", score);
        }

        public override string ToString()
        {
            return "max=" + max + " unlocked=" + Peer.Bools(unlocked) + " score=" + Peer.Ints(score);
        }
    }

    // The ownership record of one body; its name is not stored.
    [Serializable]
    public class SvAssetBody : ISerializable
    {
        public byte id;
        public bool owned;
        public byte curWheel, curColor = 3;
        public float curNos;
        public bool[] wheel, color;
        public float[] upgrade;

        public SvAssetBody() { }

        protected SvAssetBody(SerializationInfo info, StreamingContext context)
        {
            id = Peer.Get(info, "id", (byte)0);
            owned = Peer.Get(info, "owned", false);
            curWheel = Peer.Get(info, "curWheel", (byte)0);
            curColor = Peer.Get(info, "curColor", (byte)3);
            curNos = Peer.Get(info, "curNos", 0f);
            wheel = Peer.Get<bool[]>(info, "wheel", null);
            color = Peer.Get<bool[]>(info, "color", null);
            upgrade = Peer.Get<float[]>(info, "upgrade", null);
        }

        public void GetObjectData(SerializationInfo info, StreamingContext context)
        {
            info.AddValue("id", id);
            info.AddValue("owned", owned);
            info.AddValue("curWheel", curWheel);
            info.AddValue("curColor", curColor);
            info.AddValue("curNos", curNos);
            info.AddValue("wheel", wheel);
            info.AddValue("color", color);
            info.AddValue("upgrade", upgrade);
        }

        public override string ToString()
        {
            return "id=" + id + " owned=" + (owned ? 1 : 0) + " curWheel=" + curWheel + " curColor=" + curColor +
                   " curNos=" + Peer.Bits(curNos) + " wheel=" + Peer.Bools(wheel) + " color=" + Peer.Bools(color) +
                   " upgrade=" + Peer.Floats(upgrade);
        }
    }

    // A participant of a turn-based match: only its score is stored.
    [Serializable]
    public class OnlineProfile : ISerializable
    {
        public byte index;
        public bool isMine;
        public float score;
        public byte rank;

        public OnlineProfile() { }

        protected OnlineProfile(SerializationInfo info, StreamingContext context)
        {
            score = Peer.Get(info, "score", 0f);
        }

        public void GetObjectData(SerializationInfo info, StreamingContext context)
        {
            info.AddValue("score", score);
        }

        public override string ToString()
        {
            return "score=" + Peer.Bits(score);
        }
    }

    [Serializable]
    public class InfoMatch : ISerializable
    {
        public byte curTurn;
        public OnlineProfile[] onlineProfile = new OnlineProfile[0];

        public InfoMatch() { }

        protected InfoMatch(SerializationInfo info, StreamingContext context)
        {
            curTurn = Peer.Get(info, "curTurn", (byte)0);
            onlineProfile = Peer.Get(info, "onlineProfile", new OnlineProfile[0]);
        }

        public void GetObjectData(SerializationInfo info, StreamingContext context)
        {
            info.AddValue("curTurn", curTurn);
            if (Peer.mode != "old") info.AddValue("onlineProfile", onlineProfile);
        }

        public override string ToString()
        {
            if (onlineProfile == null) return "curTurn=" + curTurn + " onlineProfile=null";
            var parts = new string[onlineProfile.Length];
            for (int i = 0; i < onlineProfile.Length; ++i)
                parts[i] = onlineProfile[i] == null ? "null" : Peer.Bits(onlineProfile[i].score);
            return "curTurn=" + curTurn + " onlineProfile=" + onlineProfile.Length + ":" + string.Join(",", parts);
        }
    }

    static class Program
    {
        const string Picture =
            "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAYAAACddGYaAAAAG0lEQVR4nGNgYDjxPwCIFwAxA0MFkAPEC4AYAJ91DfM4bJ6DAAAAAElFTkSuQmCC";

        static SvMission Mission(int n)
        {
            var m = new SvMission { max = n, unlocked = new bool[n], score = new int[n] };
            for (int i = 0; i < n; ++i)
            {
                m.unlocked[i] = i % 3 != 1;
                m.score[i] = i * 1000 - 70000;
            }
            return m;
        }

        static InfoMatch Match(byte turn, params float[] scores)
        {
            var m = new InfoMatch { curTurn = turn, onlineProfile = new OnlineProfile[scores.Length] };
            for (int i = 0; i < scores.Length; ++i) m.onlineProfile[i] = new OnlineProfile { score = scores[i] };
            return m;
        }

        static List<KeyValuePair<string, object>> Cases()
        {
            var c = new List<KeyValuePair<string, object>>();
            Action<string, object> add = (k, v) => c.Add(new KeyValuePair<string, object>(k, v));
            add("settings", new SvSettings { music = 0.25f, effect = 0, control = 2, layout = 1, camera = 3 });
            add("settings_wide", new SvSettings { music = 0.5f, effect = 0, control = 2, layout = 1, camera = 3 });
            add("profile_null", new SvProfile());
            add("profile_pic", new SvProfile { name = "Zoë 東京 🚗", sprite = Convert.FromBase64String(Picture) });
            add("player", new SvPlayer { nick = "Ærøskøbing", cash = 123456, gold = 7, score = -5, energy = 42,
                                         exp = 9, level = 3, lastBody = 4 });
            add("player_null_nick", new SvPlayer { cash = 1, gold = 2, score = 3, energy = 4, exp = 5, level = 6 });
            add("player_old", new SvPlayer { nick = "old", cash = 10, energy = 42 });
            add("player_wide", new SvPlayer { nick = "wide", cash = 2000000000, gold = 200, level = 7, lastBody = 9 });
            add("player_dup", new SvPlayer { nick = "twice ü", cash = 77 });
            add("mission_null", new SvMission { max = 1 });
            add("mission_empty", Mission(0));
            add("mission_255", Mission(255));
            add("body", new SvAssetBody { id = 3, owned = true, curWheel = 2, curColor = 11, curNos = 0.75f,
                                          wheel = new[] { true, false, true }, color = new bool[0],
                                          upgrade = new[] { 1.5f, -2f } });
            add("body_new", new SvAssetBody { id = 254 });
            add("online_profile", new OnlineProfile { score = 12.5f, rank = 3, index = 2, isMine = true });
            add("match", Match(2, 10f, 30.5f, -4f));
            add("match_empty", Match(0));
            add("match_null", new InfoMatch { curTurn = 1, onlineProfile = null });
            add("match_old", Match(3, 1f));
            add("match_255", Match(254, new float[255]));
            add("match_256", Match(0, new float[256]));
            return c;
        }

        static string ModeOf(string name)
        {
            if (name.EndsWith("_old")) return "old";
            if (name.EndsWith("_wide")) return "wide";
            if (name.EndsWith("_dup")) return "dup";
            return "";
        }

        static byte[] Write(object o)
        {
            var ms = new MemoryStream();
            new BinaryFormatter().Serialize(ms, o);
            return ms.ToArray();
        }

        static object Read(byte[] data)
        {
            return new BinaryFormatter().Deserialize(new MemoryStream(data));
        }

        static int Main(string[] args)
        {
            if (args.Length >= 2 && args[0] == "write")
            {
                foreach (var kv in Cases())
                {
                    Peer.mode = ModeOf(kv.Key);
                    byte[] data = Write(kv.Value);
                    Peer.mode = "";
                    File.WriteAllBytes(Path.Combine(args[1], kv.Key + ".dat"), data);
                    Console.WriteLine(kv.Key + "\t" + Read(data).GetType().FullName + " " + Read(data));
                }
                return 0;
            }
            if (args.Length >= 2 && args[0] == "read")
            {
                for (int i = 2; i < args.Length; ++i)
                {
                    try
                    {
                        object o = Read(File.ReadAllBytes(Path.Combine(args[1], args[i] + ".dat")));
                        Console.WriteLine(args[i] + "\t" + o.GetType().FullName + " " + o);
                    }
                    catch (Exception e)
                    {
                        Console.WriteLine(args[i] + "\tERROR " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
                    }
                }
                return 0;
            }
            if (args.Length >= 2 && args[0] == "bench")
            {
                int n = int.Parse(args[1]);
                var records = new KeyValuePair<string, object>[] {
                    new KeyValuePair<string, object>("SvPlayer", new SvPlayer { nick = "Driver", cash = 123456 }),
                    new KeyValuePair<string, object>("SvMission255", Mission(255)),
                    new KeyValuePair<string, object>("SvSettings", new SvSettings { music = 0.5f }),
                };
                foreach (var kv in records)
                {
                    byte[] data = Write(kv.Value);
                    for (int i = 0; i < n / 10; ++i) Read(Write(kv.Value));  // warm the JIT
                    var sw = Stopwatch.StartNew();
                    for (int i = 0; i < n; ++i) Write(kv.Value);
                    double ser = sw.Elapsed.TotalMilliseconds * 1e6 / n;
                    sw.Restart();
                    for (int i = 0; i < n; ++i) Read(data);
                    double de = sw.Elapsed.TotalMilliseconds * 1e6 / n;
                    Console.WriteLine("Serialize" + kv.Key + "\t" + ser.ToString("F0"));
                    Console.WriteLine("Deserialize" + kv.Key + "\t" + de.ToString("F0"));
                }
                return 0;
            }
            Console.Error.WriteLine("usage: write DIR | read DIR CASE... | bench N");
            return 2;
        }
    }
}
